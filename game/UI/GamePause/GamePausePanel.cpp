// The GamePausePanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGamePausePanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GamePausePanel");
    root->AddComponent<GamePausePanel>();
    return root;
}
