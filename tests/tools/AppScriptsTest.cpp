// The scripts in tests/app play the whole game headless, through taps by UI name and drags, as a
// player would; each says with `expect` lines what it must reach.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"
#include "tools/sim/SimWorld.h"

namespace {

struct AppScript {
    const char* name;
    std::map<std::string, int> profile;  // stored before the start, by their stored names
};

class AppScripts : public ::testing::TestWithParam<AppScript> {
protected:
    void TearDown() override { engine::Settings::ClearOverrides(); }
};

TEST_P(AppScripts, ReachWhatTheyExpect) {
    const AppScript& c = GetParam();
    tw::test::TempDir dir;
    SimOptions opt;
    opt.app = true;
    opt.prefs = dir.File("prefs.sqlite");
    {
        auto store = engine::PreferenceStore::Open(opt.prefs);
        for (const auto& [key, value] : c.profile) ASSERT_TRUE(store->SetInt(key, value));
    }
    SimWorld world(opt);
    ASSERT_TRUE(world.Load());
    std::ifstream script(std::string(TW_FIXTURES) + "/../app/" + c.name + ".txt");
    ASSERT_TRUE(script) << c.name;
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(RunScript(world, script, out, error), 0) << error << "\nlast state: " << world.Dump();
}

INSTANTIATE_TEST_SUITE_P(Game, AppScripts,
                         ::testing::Values(AppScript{"new_profile", {}}, AppScript{"signin_fails_first", {}},
                                           AppScript{"returning_player",
                                                     {{"ysxy", 1}, {"hw_firstgame", 1}, {"hw_gamelevel", 3}, {"hw_levelHP", 5}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
