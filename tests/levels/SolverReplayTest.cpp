// The solver's solutions, turned into scripts and played through the real game headless, win:
// the grid model and the game agree on every shipped level and every winnable solver fixture.
#include <gtest/gtest.h>

#include <sstream>

#include "game/Mgr/MapMgr.h"
#include "levels/Check.h"
#include "levels/Solver.h"
#include "tools/sim/SimWorld.h"

namespace {

// One fixture and what its solution must look like; a negative count means that the solver has to
// prove there is none.
struct Case {
    std::string file;
    int drags;  // expected fewest drags; -1 none
};

std::string Shipped(int n) { return std::string(TW_SOURCE_ASSETS) + "/Config/level" + std::to_string(n) + ".json"; }
std::string HandMade(int n) { return std::string(TW_FIXTURES) + "/handmade/level" + std::to_string(n) + ".json"; }
std::string Fixture(const std::string& name) { return std::string(TW_FIXTURES) + "/solver/" + name + ".json"; }

// The solution must come from the same file that is loaded here. The ASSERTs end only this
// function, not the test that called it.
void Replay(const std::string& file, const twl::Level& L, const twl::SolveResult& r) {
    SimOptions opt;
    opt.levelFile = file;
    SimWorld world(opt);
    ASSERT_TRUE(world.Load()) << file;
    // Taken after loading, so the difference below covers the script alone. Its tolerance of 1.5 /
    // 60 is 0.025 s, which admits one frame of difference but not two.
    const double t0 = world.time();
    std::istringstream script(twl::ToScript(L, r.moves));
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(RunScript(world, script, out, error), 0) << error;
    EXPECT_EQ(world.map()->gameRunState, GameRunState::Win) << file << "\n" << twl::ToScript(L, r.moves) << world.Dump();
    // The model's clock is the script's: one frame apart at most.
    EXPECT_NEAR(world.time() - t0, r.seconds, 1.5 / 60) << file;
}

// Every shipped level: its conventions, its proof, and its shortest solution won in the game.
class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, SolutionWinsInTheGame) {
    twl::Level L;
    std::string why;
    ASSERT_TRUE(twl::LoadLevelFile(Shipped(GetParam()), L, why)) << why;
    const twl::SolveResult r = twl::Solve(L);
    ASSERT_TRUE(r.solved) << r.why;
    // A solution that ends exactly as the time runs out is not accepted: the margin has to be
    // above zero.
    EXPECT_GT(r.margin, 0) << "the countdown must outlast the solution";
    Replay(Shipped(GetParam()), L, r);
}

// The end is exclusive, so this covers levels 1 to 300, each as a test of its own.
INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, ::testing::Range(1, 301));

class HandMadeLevel : public ::testing::TestWithParam<int> {};

TEST_P(HandMadeLevel, SolutionWinsInTheGame) {
    twl::Level L;
    std::string why;
    ASSERT_TRUE(twl::LoadLevelFile(HandMade(GetParam()), L, why)) << why;
    const twl::SolveResult r = twl::Solve(L);
    ASSERT_TRUE(r.solved) << r.why;
    // Here the solver's own moves are played, not the level's hand-written script.
    Replay(HandMade(GetParam()), L, r);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HandMadeLevel, ::testing::Range(1, 11));

// One small board per rule: the fewest drags (or none, proven), and the win replayed.
const Case kFixtures[] = {
    {"aside", 2},     {"arrow", 1},        {"gate_other", -1},   {"gate_own", 1},
    {"ice_two", 3},   {"key_lock", 2},     {"scissors_rope", 2}, {"mech_door", 2},
    {"walking_lock", 3}, {"none", -1},     {"bomb_early", 4},    {"bomb_late", -1},
    {"crossed", 3},
};

class SolverFixture : public ::testing::TestWithParam<Case> {};

TEST_P(SolverFixture, ShortestOrNoneAndTheGameAgrees) {
    const Case& c = GetParam();
    twl::Level L;
    std::string why;
    ASSERT_TRUE(twl::LoadLevelFile(Fixture(c.file), L, why)) << why;
    const twl::SolveResult r = twl::Solve(L);
    // Checked before the result is read: an unsolved board proves something only if the search
    // came to a decision and did not just give up.
    ASSERT_TRUE(r.decided);
    // Fixtures without a solution stop here, as there are no moves to replay.
    if (c.drags < 0) {
        EXPECT_FALSE(r.solved) << twl::ToScript(L, r.moves);
        return;
    }
    ASSERT_TRUE(r.solved) << r.why;
    EXPECT_EQ(static_cast<int>(r.moves.size()), c.drags) << twl::ToScript(L, r.moves);
    Replay(Fixture(c.file), L, r);
}

// Tests are named after the fixture file. Test names must be unique and cannot hold dashes, dots
// or spaces, so fixture names have to follow that too.
INSTANTIATE_TEST_SUITE_P(Rules, SolverFixture, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return info.param.file; });

// The bound beyond one drag per group (grey blocks in the way, blocks in each other's way, no
// exit open) never overestimates: the search finds the fewest drags the plain bound finds, on the
// fixtures, the hand-made levels and the shipped levels the plain bound decides in 200,000 states.
TEST(SolverBound, FindsWhatThePlainBoundFinds) {
    std::vector<std::string> files;
    for (const Case& c : kFixtures) files.push_back(Fixture(c.file));
    for (int n = 1; n <= 10; ++n) files.push_back(HandMade(n));
    const size_t small = files.size();
    for (int n = 31; n <= 300; n += 13) files.push_back(Shipped(n));
    size_t compared = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        twl::Level L;
        std::string why;
        ASSERT_TRUE(twl::LoadLevelFile(files[i], L, why)) << why;
        twl::SolveOptions plain;
        plain.plainBound = true;
        plain.maxStates = 200'000;
        const twl::SolveResult a = twl::Solve(L), b = twl::Solve(L, plain);
        ASSERT_TRUE(a.decided) << files[i];
        if (!b.decided) {
            EXPECT_GE(i, small) << files[i];
            continue;
        }
        ++compared;
        EXPECT_EQ(a.solved, b.solved) << files[i];
        EXPECT_EQ(a.moves.size(), b.moves.size()) << files[i];
    }
    EXPECT_GE(compared, small + (files.size() - small) / 5) << "too few shipped levels decided by the plain bound";
}

// The level comes back through L because the moves mean something only together with it, for
// instance in ToScript. analyse must be on for tests that read winningOrders or deadShare.
twl::SolveResult SolveFixture(const std::string& name, twl::Level& L, bool analyse = false) {
    std::string why;
    EXPECT_TRUE(twl::LoadLevelFile(Fixture(name), L, why)) << why;
    twl::SolveOptions opt;
    opt.analyse = analyse;
    return twl::Solve(L, opt);
}

// What the fixtures are for, beyond the length: the way out, the order, the figures.
TEST(SolverFixtureDetail, TheRuleDecidesTheWay) {
    // One L serves all the fixtures and is loaded anew by each call, so a message that prints
    // moves with L has to come before the next call.
    twl::Level L;
    auto arrow = SolveFixture("arrow", L);
    ASSERT_EQ(arrow.moves.size(), 1u);
    EXPECT_EQ(arrow.moves[0].sides, std::vector<int>{3}) << "an arrow block across its axis left by the top";

    auto aside = SolveFixture("aside", L);
    ASSERT_EQ(aside.moves.size(), 2u);
    // The first drag takes nothing out; it only clears the way, and movedAside counts it.
    EXPECT_TRUE(aside.moves[0].exits.empty());
    EXPECT_EQ(aside.movedAside, 1);

    auto mech = SolveFixture("mech_door", L, true);
    ASSERT_EQ(mech.moves.size(), 2u);
    EXPECT_EQ(mech.moves[0].exits, std::vector<int>{0}) << "red must use the open door before it shuts";
    EXPECT_EQ(mech.winningOrders, 1u);
    EXPECT_GT(mech.deadShare, 0.0);

    auto lock = SolveFixture("walking_lock", L, true);
    // Three blocks can leave in 3! = 6 orders, of which two win.
    EXPECT_EQ(lock.winningOrders, 2u) << "blue-green-red and green-red-blue; blue-red parks the lock on green";
    EXPECT_GT(lock.deadShare, 0.0);

    auto bomb = SolveFixture("bomb_early", L, true);
    ASSERT_EQ(bomb.moves.size(), 4u);
    // The bomb is block 0, and it has to be the only block to leave in the first or the second of
    // the four drags.
    const bool bombEarly = bomb.moves[0].exits == std::vector<int>{0} || bomb.moves[1].exits == std::vector<int>{0};
    EXPECT_TRUE(bombEarly) << twl::ToScript(L, bomb.moves);
    // Four blocks have 4! = 24 orders, so any number below that means that at least one loses.
    EXPECT_LT(bomb.winningOrders, 24u) << "orders that leave the bomb late lose";

    auto late = SolveFixture("bomb_late", L);
    EXPECT_FALSE(late.solved);
    // The reason must name the time, which tells this failure from a board whose blocks cannot get
    // out.
    EXPECT_NE(late.why.find("in time"), std::string::npos) << late.why;
}

}  // namespace

#include <fstream>

#include "game/Shape/LevelConfigReader.h"

namespace {

// The conventions check names the first fault of a level that the loader accepts.
TEST(LevelConventions, NamesTheFirstFault) {
    std::ifstream in(std::string(TW_FIXTURES) + "/solver/aside.json");
    std::ostringstream text;
    text << in.rdbuf();
    // The untouched level has to pass first; otherwise a failure below might not come from the
    // fault that was put in.
    auto good = ParseLevelConfig(text.str(), 0);
    ASSERT_TRUE(good);
    std::string why;
    EXPECT_TRUE(twl::CheckConventions(*good, why)) << why;

    struct Fault {
        const char* expect;
        // A plain function pointer, so the lambdas in the table cannot capture anything and work
        // only on the config they are given.
        void (*spoil)(LevelConfig&);
    };
    const Fault faults[] = {
        {"frame is open", [](LevelConfig& c) { c.wallDatas.pop_back(); }},
        {"overlaps another piece", [](LevelConfig& c) { c.shapeDatas[1].point = c.shapeDatas[0].point; }},
        {"not in the catalogue", [](LevelConfig& c) { c.shapeDatas[0].ShapeID = 0; }},
        {"ShapeScale", [](LevelConfig& c) { c.shapeDatas[0].ShapeScale.x = "2"; }},
        {"no wall tile", [](LevelConfig& c) { c.MapData[0] = '0'; c.shapeDatas.erase(c.shapeDatas.begin()); }},
        {"RunTime", [](LevelConfig& c) { c.RunTime = 0; }},
    };
    for (const Fault& f : faults) {
        // Parsed afresh for each fault, so one fault does not carry over into the next.
        auto cfg = ParseLevelConfig(text.str(), 0);
        ASSERT_TRUE(cfg);
        f.spoil(*cfg);
        why.clear();
        EXPECT_FALSE(twl::CheckConventions(*cfg, why)) << f.expect;
        // Being refused is not enough: the message must hold the expected words, or the level
        // failed for another reason.
        EXPECT_NE(why.find(f.expect), std::string::npos) << why;
    }
}

}  // namespace
