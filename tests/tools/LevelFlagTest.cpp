// `tintway --level N` is a developer option: it plays level N for that run and leaves the
// player's stored level number as it was.
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "game/Mgr/GameConfig.h"
#include "tests/engine/app/Process.h"

namespace {

using namespace std::chrono_literals;

TEST(LevelFlag, PlaysTheGivenLevelWithoutChangingTheStoredOne) {
    twtest::TempDir dir;
    const std::string prefs = dir / "prefs.sqlite";
    const std::string key = GameConfig().GameLevelID.key();
    for (const int stored : {0, 7}) {
        SCOPED_TRACE(stored);
        if (stored) engine::PreferenceStore::Open(prefs)->SetInt(key, stored);
        auto r = twtest::RunCapture({std::string(TW_BINARY_DIR) + "/tintway", "--headless", "--frames", "3", "--level",
                                     "4", "--prefs", prefs, "--log", dir / "log.txt"},
                                    {}, 60s);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(engine::PreferenceStore::Open(prefs)->GetInt(key), stored ? stored : 1)
            << "a new profile starts at level 1; a kept one where it was";
        EXPECT_NE(twtest::ReadFile(dir / "log.txt").find("playing level 4"), std::string::npos);
    }
}

}  // namespace
