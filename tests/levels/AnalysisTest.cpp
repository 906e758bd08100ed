// The analysis says what it knows: a graph cut off by a bound is partial, a sampled search that
// gave up counts for nothing, memory is bounded, and planning is measured where nothing is lost.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/Shape/LevelConfigReader.h"
#include "levels/Check.h"
#include "levels/Difficulty.h"
#include "levels/Solver.h"

namespace {

std::string Fixture(const std::string& dir, const std::string& name) { return std::string(TW_FIXTURES) + "/" + dir + "/" + name + ".json"; }

twl::Level Load(const std::string& file) {
    twl::Level L;
    std::string why;
    EXPECT_TRUE(twl::LoadLevelFile(file, L, why)) << why;
    return L;
}

twl::SolveResult Analyse(const twl::Level& L, size_t maxStates, size_t maxBytes = size_t{1} << 30) {
    twl::SolveOptions o;
    o.analyse = true;
    o.maxStates = maxStates;
    o.maxBytes = maxBytes;
    return twl::Solve(L, o);
}

// 563 reachable states, 1.6 % of them dead, two winning orders.
TEST(Analysis, CutOffGraphIsPartialAndBoundsTheDeadShare) {
    const twl::Level L = Load(Fixture("solver", "walking_lock"));
    const twl::SolveResult all = Analyse(L, 1'000'000);
    ASSERT_TRUE(all.complete);
    EXPECT_DOUBLE_EQ(all.deadShare, all.deadShareMax);
    EXPECT_GT(all.deadShare, 0.0);
    EXPECT_TRUE(all.ordersExact());

    bool winBeforeCap = false;
    for (size_t cap : {60u, 200u, 400u}) {
        SCOPED_TRACE(cap);
        const twl::SolveResult part = Analyse(L, cap);
        EXPECT_FALSE(part.complete) << "a win found before the cap does not make the graph whole";
        EXPECT_FALSE(part.ordersExact());
        EXPECT_LE(part.deadShare, part.deadShareMax);
        EXPECT_LE(part.winningOrders, all.winningOrders);
        if (part.solved) {
            winBeforeCap = true;
            EXPECT_EQ(part.moves.size(), all.moves.size());
        }
    }
    EXPECT_TRUE(winBeforeCap) << "the case that matters: a win found, the rest cut off";
    // A measure on the cut-off graph is no exact one.
    const twl::SolveResult shortest = twl::Solve(L);
    EXPECT_TRUE(twl::Measure(L, shortest, 1'000'000).exact);
    EXPECT_FALSE(twl::Measure(L, shortest, 200).exact);
}

TEST(Analysis, MemoryBoundStopsTheSearch) {
    const twl::Level L = Load(Fixture("handmade", "level5"));  // 54,458 reachable states
    const twl::SolveResult small = Analyse(L, 10'000'000, 1 << 20);
    EXPECT_FALSE(small.complete);
    EXPECT_FALSE(small.decided || small.solved) << "breadth first finds no win in a megabyte";
    EXPECT_NE(small.why.find("MB"), std::string::npos) << small.why;
    EXPECT_LT(small.states, 54'458u);
    EXPECT_TRUE(Analyse(L, 10'000'000).complete);
}

TEST(Analysis, SampledSearchesThatGaveUpAreNotCountedAlive) {
    const twl::Level L = Load(Fixture("handmade", "level5"));  // too many states to analyse whole
    const twl::SolveResult r = twl::Solve(L);
    ASSERT_TRUE(r.solved);
    const twl::Difficulty decided = twl::Measure(L, r, twl::kAnalyseCap, 1, 100'000);
    EXPECT_FALSE(decided.exact);
    EXPECT_GT(decided.deadSampled, 0);
    const twl::Difficulty gaveUp = twl::Measure(L, r, twl::kAnalyseCap, 1, 1);
    EXPECT_EQ(gaveUp.deadSampled, 0) << "no sampled search decided: the share rests on nothing";
    EXPECT_FALSE(gaveUp.ordersExact);
    EXPECT_GE(gaveUp.orders, 1u) << "the solution's order at least";
}

// Red under a grey cell by its top door, two free cells beside: the grey cell stepping beside
// keeps the fewest drags (two ways); stepping into the door's way or moving red costs.
TEST(Analysis, PlanningCountsTheFirstDragsThatKeepTheFewest) {
    const twl::Level L = Load(Fixture("solver", "planning"));
    const twl::SolveResult r = twl::Solve(L);
    ASSERT_TRUE(r.solved);
    twl::Difficulty d = twl::Depth(L, r);
    EXPECT_EQ(d.extra, 1);
    EXPECT_EQ(d.aside, 1);
    EXPECT_EQ(d.pieces, 2);
    EXPECT_NEAR(d.fill, 2.0 / 5.0, 1e-9) << "two of the five cells beside the obstacle";
    EXPECT_EQ(twl::Measure(L, r).dead, 0.0) << "every drag can be undone";
    twl::MeasurePlanning(L, d);
    EXPECT_EQ(d.firstDrags, 5);
    EXPECT_EQ(d.firstKeep, 2);
    EXPECT_TRUE(d.firstExact);
}

// Stripped of ice, locks, stars, bombs, ropes, arrows, door ice and locks, mechanical and star
// doors and gates, a board keeps its blocks and doors; none of these fixtures needs a drag less.
TEST(Analysis, StrippedMechanicsLeaveThePlainBoard) {
    const struct {
        const char* file;
        bool gating;
        int matters;
    } cases[] = {{"aside", false, 0}, {"key_lock", true, 0}, {"mech_door", true, 0}, {"ice_two", true, 0},
                 {"walking_lock", true, 0}, {"gate_own", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(Fixture("solver", c.file));
        std::ostringstream text;
        text << in.rdbuf();
        auto cfg = ParseLevelConfig(text.str(), 0);
        ASSERT_TRUE(cfg);
        EXPECT_EQ(twl::HasGating(*cfg), c.gating);
        LevelConfig plain = *cfg;
        twl::StripGating(plain);
        EXPECT_FALSE(twl::HasGating(plain));
        EXPECT_EQ(plain.shapeDatas.size(), cfg->shapeDatas.size());
        EXPECT_EQ(plain.wallDatas.size(), cfg->wallDatas.size());
        for (const CWallData& w : plain.wallDatas) {
            EXPECT_TRUE(w.WallType <= 12) << w.ObjName << " is still a mechanical or star door";
        }
        const twl::SolveResult r = twl::Solve(Load(Fixture("solver", c.file)));
        ASSERT_TRUE(r.solved);
        EXPECT_EQ(twl::GatingMatters(*cfg, static_cast<int>(r.moves.size()), 100'000), c.matters);
    }
}

}  // namespace
