// The GameLevelPanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameLevelPanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameLevelPanel");
    root->AddComponent<GameLevelPanel>();
    return root;
}
