// The GameSplashpanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameSplash/GameSplashSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameSplashpanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameSplashpanel");
    root->AddComponent<GameSplashpanel>();
    return root;
}
