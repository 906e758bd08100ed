// The whole authoring road with the shipped tools: a level built from an empty board by a headless
// editor run, proven winnable by tintway-levels, and won by tintway-sim playing the solver's drags.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/app/Process.h"

namespace {

std::string Bin(const char* name) { return std::string(TW_BINARY_DIR) + "/" + name; }

TEST(EditorChain, BuiltWithBrushesCheckedAndWonWithTheSolversDrags) {
    twtest::TempDir dir;
    // Two colours, a block in the way of the other's door, a frozen one: more than one drag.
    std::ofstream(dir / "build.txt") << "new 4 5\n"
                                        "brush door left 2 color3\nplace -1 1\n"
                                        "brush door up 1 color5\nplace 2 5\n"
                                        "brush block 1 color5\nplace 0 1\n"
                                        "brush block 3 color3\nplace 1 3\n"
                                        "brush block 1 color3\nplace 3 0\nset debuffType 1\nset debufCount 1\n"
                                        "time 90\n"
                                        "expect-check none\n"
                                        "save level.json\n";
    const auto made = twtest::RunCapture({Bin("tintway-editor"), "--script", dir / "build.txt", "--out", dir.path().string()}, {},
                                         std::chrono::seconds(120));
    ASSERT_TRUE(made.code.has_value()) << "timed out";
    ASSERT_EQ(*made.code, 0) << made.err;

    const auto check = twtest::RunCapture({Bin("tintway-levels"), "check", dir / "level.json"}, {}, std::chrono::seconds(120));
    ASSERT_TRUE(check.code.has_value());
    ASSERT_EQ(*check.code, 0) << check.out << check.err;

    const auto solve = twtest::RunCapture({Bin("tintway-levels"), "solve", dir / "level.json", "--script-out", dir / "win.txt"}, {},
                                          std::chrono::seconds(120));
    ASSERT_TRUE(solve.code.has_value());
    ASSERT_EQ(*solve.code, 0) << solve.out << solve.err;
    EXPECT_NE(solve.out.find("drag"), std::string::npos) << solve.out;

    const auto play = twtest::RunCapture({Bin("tintway-sim"), "--level-file", dir / "level.json", "--script", dir / "win.txt"}, {},
                                         std::chrono::seconds(120));
    ASSERT_TRUE(play.code.has_value());
    ASSERT_EQ(*play.code, 0) << play.err;
    // The last line is the final dump: the level is won and no block is left.
    std::string last = play.out;
    while (!last.empty() && last.back() == '\n') last.pop_back();
    last = last.substr(last.rfind('\n') + 1);
    EXPECT_NE(last.find("\"gameRunState\":1"), std::string::npos) << last;
    EXPECT_NE(last.find("\"blocks\":[]"), std::string::npos) << last;
}

}  // namespace

namespace {

// A bend dresses a hole: on the hole the file passes the checks and the game builds it as wall;
// over a board cell the checker refuses it.
TEST(EditorChain, ABendOnAHoleIsWallAndOverACellIsRefused) {
    twtest::TempDir dir;
    std::ofstream(dir / "bend.txt") << "new 4 5\nbrush door left 2 color3\nplace -1 1\nbrush block 1 color3\nplace 1 1\n"
                                       "brush cell off\nplace 3 4\nbrush bend 23\nplace 3 4\nexpect-check none\nsave on-hole.json\n"
                                       "brush bend 23\nplace 2 2\nexpect-check covers\nsave on-cell.json\n";
    const auto made = twtest::RunCapture({Bin("tintway-editor"), "--script", dir / "bend.txt", "--out", dir.path().string()}, {},
                                         std::chrono::seconds(120));
    ASSERT_TRUE(made.code.has_value());
    ASSERT_EQ(*made.code, 0) << made.err;

    const auto good = twtest::RunCapture({Bin("tintway-levels"), "check", dir / "on-hole.json"}, {}, std::chrono::seconds(60));
    ASSERT_TRUE(good.code.has_value());
    EXPECT_EQ(*good.code, 0) << good.out << good.err;
    const auto bad = twtest::RunCapture({Bin("tintway-levels"), "check", dir / "on-cell.json"}, {}, std::chrono::seconds(60));
    ASSERT_TRUE(bad.code.has_value());
    EXPECT_EQ(*bad.code, 1);
    EXPECT_NE((bad.out + bad.err).find("covers (2, 2), a board cell"), std::string::npos) << bad.out << bad.err;

    const auto play = twtest::RunCapture({Bin("tintway-sim"), "--level-file", dir / "on-hole.json", "--script", "-"}, {},
                                         std::chrono::seconds(60));
    ASSERT_TRUE(play.code.has_value());
    EXPECT_EQ(*play.code, 0) << play.err;
    EXPECT_EQ((play.out + play.err).find("load wall path"), std::string::npos) << "the game has the bend's template";
}

}  // namespace
