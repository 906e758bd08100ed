/*
 * Replaces the process-wide services before each test, then offers helpers that bind screens,
 * write level files and step frames. A derived fixture that overrides SetUp has to call this one
 * first, because its own setup would otherwise reach whatever the previous test left installed.
 * TearDown removes only the scene and the folder; the other replacements stay until the next SetUp
 * installs new ones.
 */
#pragma once
// A fresh game world for one test: its own scene, an in-memory profile, a scripted platform,
// an assets folder of the test's own, clean screen controllers and a fixed clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameLogin/gameLoginSystem.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "game/UI/GameRevive/GameReviveSystem.h"
#include "game/UI/GameSplash/GameSplashSystem.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"
#include "game/UI/GameYinSi/GameYinSiSystem.h"

class GameTestEnv : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int64_t kStartTime = 1'800'000'000;  // 2027-01-15, a fixed "now"

    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    // Not owned: Platform holds the object, and this pointer lets a test script it. It is valid
    // until another platform is installed.
    engine::ScriptedPlatform* platform = nullptr;
    std::filesystem::path assets;

    void SetUp() override {
        engine::Prefs::Use(engine::PreferenceStore::Open(engine::PreferenceStore::kInMemory));
        auto p = std::make_unique<engine::ScriptedPlatform>();
        // Taken before the move, which leaves p empty.
        platform = p.get();
        engine::Platform::Use(std::move(p));
        // The process id keeps test processes running in parallel out of each other's folders. A
        // parameterised test's name contains a slash, which adds a folder level that
        // create_directories also makes.
        assets = std::filesystem::path(::testing::TempDir()) /
                 ("tw-assets-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets / "Config");
        engine::Resources::SetRoot(assets.string());
        engine::Clock::SetOverride(kStartTime);
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(1);
        engine::Log::ClearRecent();
    }

    void TearDown() override {
        scene.reset();
        std::filesystem::remove_all(assets);
    }

    // Binds a controller to a fresh panel object of its panel type, closed.
    template <typename System, typename Panel>
    static engine::Object* BindScreen(const std::string& name) {
        engine::Object* o = engine::NewObject(name);
        o->AddComponent<Panel>();
        System::Instance().InitView(o);
        System::Instance().CloseView();
        return o;
    }

    void WriteLevel(int n, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. WriteLevel(3, text) creates Config/level3.json.
        std::ofstream(assets / "Config" / ("level" + std::to_string(n) + ".json")) << text;
    }
    void CopyFixtureLevel(int n, const std::string& fixture) {
        // Overwriting lets a fixture replace a level the test has already written; a failed copy
        // throws and fails the test.
        std::filesystem::copy_file(std::filesystem::path(TW_FIXTURES) / "levels" / fixture,
                                   assets / "Config" / ("level" + std::to_string(n) + ".json"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void Frames(int n) {
        // Moves scene time only. The overridden clock stands still unless a test advances it.
        for (int i = 0; i < n; ++i) scene->Tick(kFrame);
    }
    // Rounds to the nearest frame: 0.75 s gives 45.5, cut to 45.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
};
