// tintway-editor's scripts: every documented line reads, a malformed one is refused with its
// number before anything runs, and a level built with brushes by a headless run is a file the
// game and the level checker accept.
#include <gtest/gtest.h>

#include <sstream>

#include "authoring/editor/Script.h"
#include "game/Shape/LevelConfigReader.h"
#include "levels/Check.h"
#include "tests/engine/app/Process.h"

namespace {

// Resolves against the build directory fixed at compile time, so the EditorBinary tests need the
// executable built there first. The EditorScript tests never start it; they call ParseScript in
// process.
std::string Editor() { return std::string(TW_BINARY_DIR) + "/tintway-editor"; }

// One script strings together the accepted forms, including optional arguments both given and left
// out (`brush door left` and `brush door left 2 color5`) and values on their limits, such as block
// 65, wall length 12 and bend 64. A new command or form belongs in this text, and the expected
// count below must grow with it.
TEST(EditorScript, ReadsEveryDocumentedLine) {
    const char* script =
        "# a comment, and a blank line\n"
        "\n"
        "new 9 12\nopen a level.json\nsave\nsave out.json\nscreenshot s.png\n"
        "brush select\nbrush erase\nbrush guide\nbrush cell\nbrush cell off\nbrush wall up 12\n"
        "brush door left\nbrush door left 2 color5\nbrush mechdoor down 3 7\nbrush stardoor right 1\n"
        "brush bend 21\nbrush bend 64\nbrush block 65\nbrush block 7 color3\nbrush obstacle 14\nbrush gate 10\n"
        "place -1 11\nselect 0 0\nremove 3 4\nset colorType 5\nset 是否冰冻 1\nset debufColor 3,5\n"
        "resize 1 1\ntime 90\nundo\nredo\nrotate\nkey ctrl+z\nkey ctrl+shift+z\nkey delete\nkey r\n"
        "down 1 2\nmove 3 2\nmove 3 4 0.5\nup\nclick 1 1 right\nframes 10\nplay\nstop\nsolve\nstep\n"
        "expect-check none\nexpect-check has no door\nexpect-status cell (1, 2)\nexpect-field colorType 5\n"
        "expect-state won\n"
        "drop a.json\ndialog my level.json\nanswer replace\nquit\nrevert\nselect-box 0 0 3 4\nselect-add 2 2\n"
        "copy\ncut\npaste 1 2\nduplicate\nnudge -1 0\nselect-check 2\nzoom 1.5\npan -0.5 2\ngrid off\nwheel -2\n"
        "key left\nkey ctrl+plus\nexpect-selected 3\nexpect-ask overwrite\n";
    std::istringstream in(script);
    std::vector<authoring::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(authoring::ParseScript(in, commands, error)) << error;
    // The comment and the blank line yield no command, so this counts only lines that do
    // something.
    EXPECT_EQ(commands.size(), 72u);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[1].rest, "a level.json") << "a path keeps its spaces";
    std::vector<std::string> values;
    // For `set`, args[0] is the field and rest is the text after it. That keeps a value such as
    // 3,5 whole, and the middle entry shows that a field name outside ASCII survives parsing.
    for (const auto& c : commands)
        if (c.name == "set") values.push_back(c.args[0] + "=" + c.rest);
    EXPECT_EQ(values, (std::vector<std::string>{"colorType=5", "是否冰冻=1", "debufColor=3,5"}));
}

// Each case pins the exact message, so rewording a usage text in the parser means changing it here
// too.
TEST(EditorScript, AMalformedLineIsRefusedWithItsNumber) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Several entries sit just past a limit: width 10 against 9, block 66 against 65, door length
    // 4 against 3. Bend 50 falls in the gap between the two accepted ranges. `place` fails in two
    // ways: 1.5 is told that cells are whole, while 1e9 gets the general usage text.
    const Case cases[] = {
        {"fly 1 2", "unknown command"},
        {"new 10 5", "expected new W 1..9 H 1..12"},
        {"new 3", "expected new W 1..9 H 1..12"},
        {"open", "expected open PATH"},
        {"brush block 66", "expected brush block KIND 1..65 [COLOR color1..color13]"},
        {"brush door left 4", "expected brush door|mechdoor|stardoor left|right|up|down [LENGTH 1..3] [COLOR color1..color13]"},
        {"brush wall sideways", "expected brush wall left|right|up|down [LENGTH 1..12]"},
        {"brush bend 50", "expected brush bend KIND (21..48, 53..64)"},
        {"brush paint", "unknown brush paint"},
        {"place 1", "expected place X Y"},
        {"place 1.5 2", "X and Y are whole cells"},
        {"place 1e9 0", "expected place X Y"},
        {"set colorType", "expected set FIELD VALUE"},
        {"key hyper+z", "expected key [ctrl+][shift+]KEY"},
        {"move 1 1 -1", "expected move X Y [SECONDS 0..3600]"},
        {"frames 1e9", "expected frames N 0..216000"},
        {"undo now", "unexpected text"},
        {"expect-state paused", "expected expect-state editing|playing|won|lost"},
        {"answer yes", "expected answer save|discard|cancel|replace|recover"},
        {"select-box 0 0 1", "expected select-box X0 Y0 X1 Y1"},
        {"paste 1.5 0", "expected paste X Y (whole cells)"},
        {"zoom 20", "expected zoom F 0.25..8"},
        {"grid maybe", "expected grid on|off"},
        {"select-check 0", "expected select-check N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Two good lines go first, one of them a comment, so the bad line is the third of the file
        // but only the second command. A parser that numbered commands instead of lines would
        // report 2. The good line after it must not hide the error.
        std::istringstream in(std::string("new 3 4\n# fine so far\n") + c.line + "\nsave x.json\n");
        std::vector<authoring::ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(authoring::ParseScript(in, commands, error));
        // The whole string is compared: line number, reason, then the offending line as written.
        EXPECT_EQ(error, std::string("script line 3: ") + c.why + ": " + c.line);
    }
}

// Tells the two kinds of failure apart by exit code: 2 when the script does not parse, 1 when it
// parses but an expectation fails while running. Both name the script line on stderr.
TEST(EditorBinary, MalformedScriptsAndFailedExpectationsNameTheLine) {
    twtest::TempDir dir;
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the editor is started to read it. The valid `save` stands ahead of the
        // bad line so that a run executing line by line would leave never.json behind.
        std::ofstream(dir / "bad.txt") << "new 3 4\nsave " << (dir / "never.json") << "\nbrush door left 9\n";
        const auto r = twtest::RunCapture({Editor(), "--script", dir / "bad.txt"}, {}, std::chrono::seconds(60));
        ASSERT_TRUE(r.code.has_value()) << "timed out";
        EXPECT_EQ(*r.code, 2);
        EXPECT_NE(r.err.find("script line 3:"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("brush door left 9"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "never.json")) << "nothing runs before the whole script is read";
    }
    {
        // This script is well formed, so it gets past parsing and fails on its second line,
        // because a new board holds no blocks.
        std::ofstream(dir / "expect.txt") << "new 3 4\nexpect-check none\n";
        const auto r = twtest::RunCapture({Editor(), "--script", dir / "expect.txt"}, {}, std::chrono::seconds(60));
        ASSERT_TRUE(r.code.has_value()) << "timed out";
        EXPECT_EQ(*r.code, 1);
        EXPECT_NE(r.err.find("script line 2:"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("shapeDatas is empty"), std::string::npos) << "a board without blocks fails the conventions";
    }
}

// A designer's session from an empty board: doors of each kind cut into the frame, blocks of
// their colours, fields set in the inspector, a slip undone by its key, a click with the select
// tool; saved, the file reads back, keeps the conventions and is winnable.
TEST(EditorBinary, ALevelBuiltWithBrushesIsAFileTheGameReads) {
    twtest::TempDir dir;
    // The board has columns 0 to 3 and rows 0 to 4, so doors go one cell outside it: column -1 on
    // the left, row 5 at the top, column 4 on the right. Order matters: each `set` follows the
    // placing or selecting of the piece it changes, and ctrl+z comes straight after the hole so
    // that the hole is what it takes back.
    std::ofstream(dir / "build.txt") << "new 4 5\n"
                                        "brush door left 2 color3\nplace -1 1\n"
                                        "brush mechdoor up 1 color5\nplace 2 5\nset OpenDoor 1\n"
                                        "brush stardoor right 3\nplace 4 2\n"
                                        "brush block 1 color3\nplace 0 0\n"
                                        "brush block 3 color5\nplace 2 1\n"
                                        "brush block 1 color1\nplace 3 4\nset 是否是星座图形 1\n"
                                        "expect-check none\n"
                                        "brush cell off\nplace 1 4\n"
                                        "key ctrl+z\n"
                                        "brush select\ndown 3 4\nup\n"
                                        "expect-field shapeType 1\n"
                                        "set arrowType 1\n"
                                        "expect-check none\n"
                                        "save level.json\nscreenshot shot.png\n";
    // The script saves under bare file names; --out makes them land in the temporary directory,
    // where the checks below look for them.
    const auto r = twtest::RunCapture({Editor(), "--script", dir / "build.txt", "--out", dir.path().string()}, {},
                                      std::chrono::seconds(120));
    ASSERT_TRUE(r.code.has_value()) << "timed out";
    // Stops here on failure, since the rest reads files that only a finished run has written.
    ASSERT_EQ(*r.code, 0) << r.err;
    EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 1000u);

    auto cfg = ParseLevelConfig(twtest::ReadFile(dir / "level.json"), 0);
    ASSERT_TRUE(cfg);
    std::string why;
    EXPECT_TRUE(twl::CheckConventions(*cfg, why)) << why;
    EXPECT_EQ(cfg->Width, 4);
    EXPECT_EQ(cfg->Height, 5);
    // Twenty is 4 by 5, one character per cell; a hole left at (1, 4) would break the run of ones.
    EXPECT_EQ(cfg->MapData, std::string(20, '1')) << "the hole was undone";
    int doors = 0;
    // Wall records of other types share this list, so doors are picked by type range. Each door is
    // one record whatever its length: lengths 2, 1 and 3 give three, not six.
    for (const CWallData& w : cfg->wallDatas)
        if (w.WallType >= 9 && w.WallType <= 20) ++doors;
    EXPECT_EQ(doors, 3);
    ASSERT_EQ(cfg->shapeDatas.size(), 3u);
    int arrows = 0;
    // Summing the flag over all blocks also catches an arrow set on more than the selected one.
    for (const CTreeData& s : cfg->shapeDatas) arrows += s.Arrow;
    EXPECT_EQ(arrows, 1) << "the block clicked with the select tool took the inspector's arrow";

    // Proven winnable (EditorChainTest plays such a level to a win in the game).
    const auto check = twtest::RunCapture({std::string(TW_BINARY_DIR) + "/tintway-levels", "check", dir / "level.json"}, {},
                                          std::chrono::seconds(120));
    ASSERT_TRUE(check.code.has_value()) << "timed out";
    EXPECT_EQ(*check.code, 0) << check.out << check.err;
}

// Play in place: the script's pointer lines are the mouse's events over the viewport, and the
// game inside the editor takes them as a player's drag.
TEST(EditorBinary, ADragInPlayWinsTheBoardAndEscapeReturnsToEditing) {
    twtest::TempDir dir;
    // The block starts at (1, 1) and is dragged two cells left in 0.3 seconds, through the door of
    // its own colour. The 90 frames after the release give the game time to finish before the
    // state is checked.
    std::ofstream(dir / "play.txt") << "new 3 4\nbrush door left 2 color3\nplace -1 1\nbrush block 1 color3\nplace 1 1\n"
                                       "play\nexpect-state playing\ndown 1 1\nmove -1 1 0.3\nup\nframes 90\n"
                                       "expect-state won\nkey escape\nexpect-state editing\n";
    // The checks are the script's own expect lines, so exit code 0 means they all held; on failure
    // stderr names the line.
    const auto r = twtest::RunCapture({Editor(), "--script", dir / "play.txt"}, {}, std::chrono::seconds(60));
    ASSERT_TRUE(r.code.has_value()) << "timed out";
    EXPECT_EQ(*r.code, 0) << r.err;
}

}  // namespace
