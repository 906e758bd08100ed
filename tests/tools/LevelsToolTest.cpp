// tintway-levels refuses a state bound it cannot hold, and says when its analysis is partial.
#include <gtest/gtest.h>

#include "tests/engine/app/Process.h"

namespace {

using namespace std::chrono_literals;

const std::string kTool = std::string(TW_BINARY_DIR) + "/tintway-levels";
const std::string kLevel = std::string(TW_FIXTURES) + "/solver/walking_lock.json";

TEST(LevelsTool, RefusesStateBoundsThatWrap) {
    // In wrapping 64-bit arithmetic -1 becomes 2^64 - 1 and 18446744073709551616 becomes 0;
    // 18446744073709551615 fits in 64 bits and must still be refused. "1e6" and " 5" catch a
    // parser that stops at the first non-digit or skips leading blanks.
    for (const char* bad : {"-1", "18446744073709551616", "18446744073709551615", "0", "1e6", "", " 5"}) {
        SCOPED_TRACE(bad);
        auto r = twtest::RunCapture({kTool, "solve", "--max-states", bad, kLevel}, {}, 30s);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("--max-states takes a whole number"), std::string::npos) << r.err;
    }
    // The same command with a plain number must pass, so the refusals above come from the value
    // and not from the option or the level.
    auto ok = twtest::RunCapture({kTool, "solve", "--max-states", "5000", kLevel}, {}, 30s);
    EXPECT_EQ(ok.code, 0) << ok.err;
}

TEST(LevelsTool, AnalysisCutOffSaysPartial) {
    // A cut-off analysis still exits with 0, so the wording of the output has to mark the figures
    // as incomplete.
    auto part = twtest::RunCapture({kTool, "solve", "--analyse", "--max-states", "200", kLevel}, {}, 30s);
    ASSERT_EQ(part.code, 0) << part.err;
    EXPECT_NE(part.out.find("dead-end share: partial"), std::string::npos) << part.out;
    EXPECT_NE(part.out.find("winning orders: at least"), std::string::npos) << part.out;
    auto whole = twtest::RunCapture({kTool, "solve", "--analyse", kLevel}, {}, 30s);
    ASSERT_EQ(whole.code, 0) << whole.err;
    // One search string spans three lines, so their order and adjacency are checked too; the
    // figures are tied to the fixture level.
    EXPECT_NE(whole.out.find("dead-end share: 0.0160\nwinning orders: 2\nextra drags: 0"), std::string::npos) << whole.out;
}

}  // namespace
