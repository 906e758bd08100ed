#pragma once
// A screen test: the game's start-up scene on a 1080 x 1920 screen with the real art, the
// pointer attached, hand-made levels copied in under the numbers a test needs, and the pictures
// of a screen written in full and half size (<build>/screens/, and TW_SCREENS_OUT when set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/Base/GameScene.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "tests/game/GameTestEnv.h"

class ScreenTestEnv : public GameTestEnv {
protected:
    GameConfig* cfg = nullptr;
    MapMgr* map = nullptr;
    GameMgr* mgr = nullptr;

    void SetUp() override {
        GameTestEnv::SetUp();
        // The real art beside the test's own level files.
        std::filesystem::create_directory_symlink(std::filesystem::path(TW_SOURCE_ASSETS) / "sprites", assets / "sprites");
        engine::Screen::SetSize(1080, 1920);
        engine::Input::Attach(*scene);
    }

    // The start-up scene past its first frame, the splash closed (the home page showing).
    bool StartGame() {
        BuildGameScene(*scene);
        Frames(1);
        cfg = GameConfig::Instance();
        map = MapMgr::Instance();
        mgr = GameMgr::Instance();
        GameSplashSystem::Instance().CloseView();
        return cfg && map && mgr;
    }

    // Hand-made level `from`'s file as level `lv`.
    void CopyLevel(int lv, int from) {
        std::filesystem::copy_file(std::filesystem::path(TW_FIXTURES) / "handmade" / ("level" + std::to_string(from) + ".json"),
                                   assets / "Config" / ("level" + std::to_string(lv) + ".json"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Where pictures go: <build>/screens, and TW_SCREENS_OUT when set; both made.
    static std::vector<std::filesystem::path> ScreenDirs() {
        std::vector<std::filesystem::path> outs{std::filesystem::path(TW_BINARY_DIR) / "screens"};
        if (const char* extra = std::getenv("TW_SCREENS_OUT"); extra && *extra) outs.emplace_back(extra);
        for (const auto& d : outs) std::filesystem::create_directories(d);
        return outs;
    }

    // The scene drawn at full and half size as `name`.png and `name`-540.png; the half size goes
    // to the build's folder only unless `halfEverywhere`.
    void SaveScreens(const std::vector<std::filesystem::path>& outs, const std::string& name, bool halfEverywhere = false) {
        for (int scale : {1, 2}) {
            auto r = engine::Renderer::CreateOffscreen(1080 / scale, 1920 / scale);
            ASSERT_TRUE(r);
            r->Render(*scene);
            for (const auto& d : outs) {
                if (scale == 2 && !halfEverywhere && d != outs.front()) continue;
                const std::filesystem::path f = d / (name + (scale == 2 ? "-540" : "") + ".png");
                EXPECT_TRUE(r->SavePNG(f.string())) << f;
            }
        }
    }
};
