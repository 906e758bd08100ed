// The GameRevivePanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameRevive/GameReviveSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameRevivePanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameRevivePanel");
    root->AddComponent<GameRevivePanel>();
    return root;
}
