// Command line: the engine's flags, flags the game registers, and the real binary's exit codes.
#include <gtest/gtest.h>

#include <sstream>

#include "Process.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "tests/engine/TestProduct.h"

namespace {

// Outcome of one parse. An empty `code` means the program should go on and run; a value is the
// exit status to stop with, 0 after help and 2 after a usage error.
struct Parsed {
    std::optional<int> code;
    std::string out, err;
};

// Takes `args` by value because it puts a program name in slot 0, as a real command line has. The
// insert has to come before the pointers are gathered: `argv` borrows each string's buffer, and a
// later insert could move the strings. The caller keeps the App, so several calls on one App show
// what carries over.
Parsed parse(engine::App& app, std::vector<std::string> args) {
    args.insert(args.begin(), "prog");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Parsed p;
    p.code = app.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(AppFlags, EngineFlagsFillTheOptions) {
    engine::App app;
    // Mixes the two spellings, "--flag value" and "--flag=value", and gives --width twice, 300 and
    // then 320, with other flags between.
    auto p = parse(app, {"--prefs", "/tmp/p.sqlite", "--seed=42", "--width", "300", "--height=700", "--fullscreen",
                         "--frames", "5", "--screenshot", "shot.png", "--log=/tmp/x.log", "--width", "320"});
    // This tests whether the optional is empty, not the number in it, so an exit code of 0 would
    // fail here too.
    ASSERT_FALSE(p.code) << p.err;
    const auto& o = app.options();
    EXPECT_EQ(o.prefsPath, "/tmp/p.sqlite");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.width, 320);  // the last one given counts
    EXPECT_EQ(o.height, 700);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.logPath, "/tmp/x.log");
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(app.PrefsPath(), "/tmp/p.sqlite");
}

TEST(AppFlags, DefaultsArePortrait540x960UntilClosedAndNamedByTheProduct) {
    // Has to come before the App, which takes its title from the product that is current when it
    // is made.
    twtest::ScopedProduct product;
    engine::App app;
    ASSERT_FALSE(parse(app, {}).code);
    EXPECT_EQ(app.options().width, 540);
    EXPECT_EQ(app.options().height, 960);
    EXPECT_EQ(app.options().frames, 0);
    EXPECT_FALSE(app.options().seed);
    EXPECT_EQ(app.options().title, "Testbed") << "the product's display name";
    // Help is asked of the same App after an ordinary parse. The usage line, the environment
    // variable and the log path each carry a different form of the product's name: "testbed",
    // "TESTBED_" and "testbed/testbed.log".
    auto help = parse(app, {"--help"});
    EXPECT_NE(help.out.find("Usage: testbed [options]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Testbed, the engine's test host."), std::string::npos);
    EXPECT_NE(help.out.find("$TESTBED_PREFS"), std::string::npos);
    EXPECT_NE(help.out.find("$XDG_STATE_HOME/testbed/testbed.log"), std::string::npos);
}

TEST(AppFlags, UsageErrorsExitTwoWithMessageAndUsageOnStderr) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is matched as a part of stderr. "--bogus=1" is reported without its value,
    // "12px" shows that trailing text spoils a number, and 4294967296 is one more than 32 bits can
    // hold.
    const Case cases[] = {
        {{"--bogus"}, "unknown flag --bogus"},
        {{"--bogus=1"}, "unknown flag --bogus"},
        {{"-x"}, "unknown flag -x"},
        {{"level7"}, "unexpected argument \"level7\""},
        {{"--width"}, "--width needs a value"},
        {{"--width", "abc"}, "invalid value \"abc\" for --width"},
        {{"--width", "12px"}, "invalid value \"12px\""},
        {{"--height", "10"}, "invalid value \"10\" for --height"},
        {{"--frames", "0"}, "invalid value \"0\" for --frames"},
        {{"--seed", "-1"}, "invalid value \"-1\" for --seed"},
        {{"--seed", "4294967296"}, "invalid value \"4294967296\""},
        {{"--prefs="}, "invalid value \"\" for --prefs"},
        {{"--fullscreen=1"}, "--fullscreen takes no value"},
        {{"--headless"}, "--headless needs a frame count"},
    };
    twtest::ScopedProduct product;
    for (const auto& c : cases) {
        // A fresh App for each case, so nothing set while parsing one bad command line can affect
        // the next.
        engine::App app;
        auto p = parse(app, c.args);
        // An empty code compares unequal to 2, so a bad command line that was accepted also fails
        // here.
        EXPECT_EQ(p.code, 2) << c.args[0];
        EXPECT_NE(p.err.find(c.message), std::string::npos) << c.args[0] << ":\n" << p.err;
        EXPECT_NE(p.err.find("Usage: testbed"), std::string::npos) << c.args[0];
        EXPECT_TRUE(p.out.empty()) << c.args[0];
    }
}

TEST(AppFlags, SeedTakesTheWholeUnsignedRange) {
    engine::App app;
    ASSERT_FALSE(parse(app, {"--seed", "4294967295"}).code);
    EXPECT_EQ(app.options().seed, 4294967295u);
    // Zero is a seed like any other and replaces the one from the parse before, since both calls
    // use the same App.
    ASSERT_FALSE(parse(app, {"--seed", "0"}).code);
    EXPECT_EQ(app.options().seed, 0u);
}

TEST(AppFlags, GameFlagsParseAndAppearInTheHelp) {
    engine::App app;
    int level = 0;
    std::string mode;
    bool cheat = false;
    // The flags write through these pointers, so the three locals must outlive the parse calls.
    // The last two numbers are the bounds for the value.
    ASSERT_TRUE(app.flags().AddInt("--level", "N", "start at level N", &level, 1, 300));
    ASSERT_TRUE(app.flags().AddString("--mode", "NAME", "play mode", &mode));
    ASSERT_TRUE(app.flags().AddBool("--cheat", "unlock everything", &cheat));

    // Game flags and an engine flag share one command line, which shows that they go through the
    // same parser.
    auto p = parse(app, {"--level", "7", "--mode=daily", "--cheat", "--frames", "2"});
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_EQ(level, 7);
    EXPECT_EQ(mode, "daily");
    EXPECT_TRUE(cheat);
    EXPECT_EQ(app.options().frames, 2);

    // 301 and 0 each lie one step outside the bounds 1 and 300, and get the same exit code as an
    // engine flag's bad value.
    EXPECT_EQ(parse(app, {"--level", "301"}).code, 2);
    EXPECT_EQ(parse(app, {"--level=0"}).code, 2);

    // Asking for help still works after two failed parses on this App. It counts as success, so
    // the text goes to stdout and stderr stays empty.
    auto help = parse(app, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.err.empty());
    EXPECT_NE(help.out.find("--level N"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("start at level N"), std::string::npos);
    EXPECT_NE(help.out.find("--frames N"), std::string::npos);
    // Engine flags first, game flags after, in registration order.
    EXPECT_LT(help.out.find("--headless"), help.out.find("--level"));
    // `find` gives the offset of the first mention, so a smaller offset means the flag is listed
    // earlier.
    EXPECT_LT(help.out.find("--level"), help.out.find("--mode"));
}

TEST(AppFlags, TakenOrMalformedNamesAreRefused) {
    engine::App app;
    // Drops earlier messages, so the error looked for below must come from this test.
    engine::Log::ClearRecent();
    int x = 0;
    // The engine already owns --width, so the game's attempt is refused and an error is logged.
    EXPECT_FALSE(app.flags().AddInt("--width", "W", "again", &x, 0, 10));
    EXPECT_TRUE(engine::Log::Contains("--width not registered", engine::Log::Level::Error));
    EXPECT_FALSE(app.flags().AddInt("level", "N", "no dashes", &x, 0, 10));
    // A name containing '=' could not be told apart from the "--name=value" spelling.
    EXPECT_FALSE(app.flags().AddInt("--a=b", "N", "has =", &x, 0, 10));
    // A refused registration leaves no entry behind.
    EXPECT_FALSE(app.flags().Has("level"));
    // The original --width still works.
    ASSERT_FALSE(parse(app, {"--width", "600"}).code);
    EXPECT_EQ(app.options().width, 600);
}

// ---- the real binary ----

std::string binary() { return std::string(TW_BINARY_DIR) + "/tintway"; }

TEST(TintwayBinary, HelpAndVersionPrintToStdoutAndExitZero) {
    auto help = twtest::RunCapture({binary(), "--help"});
    EXPECT_EQ(help.code, 0);
    // `rfind` with position 0 can match only at the very start, so anything printed before the
    // usage line fails the test.
    EXPECT_EQ(help.out.rfind("Usage: tintway [options]", 0), 0u) << help.out;
    for (const char* flag : {"--prefs PATH", "--seed N", "--width W", "--height H", "--fullscreen", "--frames N",
                             "--screenshot PATH", "--log PATH"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    EXPECT_TRUE(help.err.empty()) << help.err;

    auto version = twtest::RunCapture({binary(), "--version"});
    // The code is empty when the program had to be killed after the timeout, which fails this
    // comparison as well.
    EXPECT_EQ(version.code, 0);
    // Compares the whole output: the name, one space, the version and a newline, with nothing
    // before or after.
    EXPECT_EQ(version.out, std::string("tintway ") + TW_VERSION + "\n");
    EXPECT_TRUE(version.err.empty()) << version.err;
}

TEST(TintwayBinary, UnknownFlagPrintsUsageToStderrAndExitsTwo) {
    auto r = twtest::RunCapture({binary(), "--no-such-flag"});
    EXPECT_EQ(r.code, 2);
    // Usage errors leave stdout empty, so a caller that captures it does not mistake the usage
    // text for output.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("unknown flag --no-such-flag"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage: tintway [options]"), std::string::npos) << r.err;
}

}  // namespace
