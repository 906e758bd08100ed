// The GamePayPanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGamePayPanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GamePayPanel");
    root->AddComponent<GamePayPanel>();
    return root;
}
