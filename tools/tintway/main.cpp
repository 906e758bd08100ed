// The game: command line, preference store, the start-up scene, the window.
#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Base/GameScene.h"
#include "game/Base/TintwayProduct.h"
#include "game/Mgr/GameConfig.h"

int main(int argc, char** argv) {
    UseTintwayProduct();
    engine::App app;
    int level = 0;
    app.flags().AddInt("--level", "N", "start straight into level N (a developer option)", &level, 1,
                       GameConfig::MaxLevelID);
    app.flags().Add("--lang", "zh|en", "the language of this run (default: the player's choice, else Chinese)",
                    [](std::string_view v) {
                        if (v != "zh" && v != "en") return false;
                        engine::Settings::Set("lang", v);  // GameMgr reads it over the stored choice
                        return true;
                    });
    if (auto code = app.Parse(argc, argv)) return *code;
    app.Init();  // first, so that opening the store is logged to the file too
    engine::Scene scene;  // owns the store, the platform and everything else of the run
    engine::Prefs::Use(engine::PreferenceStore::Open(app.PrefsPath()));
    if (level > 0) {
        BuildBoardScene(scene);
        if (!StartBoardLevel(level)) return 2;
        return app.Run(scene);
    }
    // Built while the window opens.
    return app.Run(scene, [&scene] { BuildGameScene(scene); });
}
