// The game: command line, preference store, the start-up scene, the window.
#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Base/GameScene.h"

int main(int argc, char** argv) {
    engine::App app;
    if (auto code = app.Parse(argc, argv)) return *code;
    app.Init();  // first, so that opening the store is logged to the file too
    engine::Prefs::Use(engine::PreferenceStore::Open(app.PrefsPath()));
    int rc = 0;
    {
        engine::Scene scene;
        BuildStartupScene(scene);
        rc = app.Run(scene);
    }
    engine::Prefs::Use(nullptr);
    return rc;
}
