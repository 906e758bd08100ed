// Every hand-made level is won by its script, played through the real game headless.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "game/Mgr/MapMgr.h"
#include "tools/sim/SimWorld.h"

namespace {

// The level and its script share one number and differ only in extension, so both must exist for
// each n.
std::string HandMade(int n, const char* ext) { return std::string(TW_FIXTURES) + "/handmade/level" + std::to_string(n) + ext; }

class LevelScript : public ::testing::TestWithParam<int> {};

TEST_P(LevelScript, WinsTheLevel) {
    const int n = GetParam();
    SimOptions opt;
    opt.levelFile = HandMade(n, ".json");
    SimWorld world(opt);
    ASSERT_TRUE(world.Load()) << "level " << n << " did not load";
    std::ifstream script(HandMade(n, ".txt"));
    // Without this check a missing script would read as an empty one, and the failure would show
    // up later as a level not won.
    ASSERT_TRUE(script) << "no script for level " << n;
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(RunScript(world, script, out, error), 0) << error;
    // A script can run to its end without an error and still not win, so the final state is
    // checked separately.
    EXPECT_EQ(world.map()->gameRunState, GameRunState::Win) << "final state: " << world.Dump();
}

// The end of the range is exclusive: levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(HandMade, LevelScript, ::testing::Range(1, 11));

}  // namespace

namespace {

// The same script on the same seed gives the same game, frame for frame.
TEST(LevelReplay, IsDeterministic) {
    auto play = [] {
        SimOptions opt;
        opt.levelFile = HandMade(7, ".json");
        opt.seed = 42;
        SimWorld world(opt);
        EXPECT_TRUE(world.Load());
        std::ifstream script(HandMade(7, ".txt"));
        // A dump command is put after every script line, so the two runs are compared after each
        // step and not just at the end.
        std::string withDumps, line;
        while (std::getline(script, line)) withDumps += line + "\ndump\n";
        std::istringstream in(withDumps);
        std::ostringstream out;
        std::string error;
        EXPECT_EQ(RunScript(world, in, out, error), 0) << error;
        return out.str();
    };
    const std::string first = play();
    // Two empty outputs would be equal too, so the first must hold something.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(play(), first);
}

}  // namespace
