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
    const char* then = nullptr;          // a second script after a restart on the same profile
};

// A returning player on level 1 with 2000 gold, the hammer's slot unlocked and empty.
const std::map<std::string, int> kPlayer{{"ysxy", 1},          {"hw_firstgame", 1},   {"hw_gamelevel", 1},
                                         {"hw_levelHP", 5},    {"hw_levelGold", 2000}, {"hw_ItemDOneLock", 1}};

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
    for (const char* name : {c.name, c.then}) {
        if (!name) break;
        SimWorld world(opt);  // a new run of the game on the same profile
        ASSERT_TRUE(world.Load());
        std::ifstream script(std::string(TW_FIXTURES) + "/../app/" + name + ".txt");
        ASSERT_TRUE(script) << name;
        std::ostringstream out;
        std::string error;
        ASSERT_EQ(RunScript(world, script, out, error), 0) << name << ": " << error << "\nlast state: " << world.Dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Game, AppScripts,
                         ::testing::Values(AppScript{"new_profile", {}}, AppScript{"signin_fails_first", {}},
                                           AppScript{"returning_player",
                                                     {{"ysxy", 1}, {"hw_firstgame", 1}, {"hw_gamelevel", 3}, {"hw_levelHP", 5}}},
                                           AppScript{"timeout_revive_giveup_retry", kPlayer},
                                           AppScript{"win_collect_next", kPlayer},
                                           AppScript{"store_hammer", kPlayer},
                                           AppScript{"settings_switches", kPlayer, "settings_after_restart"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
