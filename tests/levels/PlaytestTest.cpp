// The model player: wins what a player would win in time, loses to the clock and to boards
// with no way out, and plays the same runs for the same seed.
#include <gtest/gtest.h>

#include "levels/Check.h"
#include "levels/Playtest.h"

namespace {

twl::Level Load(const std::string& name) {
    twl::Level L;
    std::string why;
    EXPECT_TRUE(twl::LoadLevelFile(std::string(TW_FIXTURES) + "/solver/" + name + ".json", L, why)) << why;
    return L;
}

TEST(Playtest, PassRateFollowsTheBoardAndTheClock) {
    const struct {
        const char* file;
        int runTime;  // 0: the file's
        double low, high;
    } cases[] = {
        {"planning", 0, 0.95, 1.0},    // one step aside, a minute: always won
        {"walking_lock", 0, 0.3, 1.0}, // an order to find, and orders that lose
        {"none", 0, 0.0, 0.0},         // no way out
        {"planning", 3, 0.0, 0.0},     // two drags at a human pace do not fit in 3 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.runTime));
        twl::Level L = Load(c.file);
        if (c.runTime) L.runTime = c.runTime;
        const twl::PlayResult r = twl::Playtest(L, {200, 3});
        EXPECT_GE(r.passRate, c.low);
        EXPECT_LE(r.passRate, c.high);
        ASSERT_EQ(r.runs.size(), 200u);
        for (const twl::PlayRun& run : r.runs) {
            EXPECT_LE(run.seconds, L.runTime);
            if (run.won) {
                EXPECT_GE(run.drags, 2) << "none of these boards is won in one drag";
            }
        }
        if (r.wins) {
            EXPECT_GT(r.medianSeconds, 2 * 1.5) << "a few seconds a drag";
            EXPECT_LT(r.medianSeconds, L.runTime);
        }
    }
}

TEST(Playtest, SameSeedSameRunsOtherSeedOtherRuns) {
    const twl::Level L = Load("walking_lock");
    auto times = [&](uint64_t seed) {
        std::vector<double> t;
        for (const twl::PlayRun& r : twl::Playtest(L, {50, seed}).runs) t.push_back(r.seconds);
        return t;
    };
    EXPECT_EQ(times(7), times(7));
    EXPECT_NE(times(7), times(8));
    EXPECT_EQ(twl::PlayOnce(L, 7, 10).seconds, times(7)[10]) << "a run depends on its number, not on the runs before";
}

}  // namespace
