// The GameLoginPanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameLogin/gameLoginSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameLoginPanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameLoginPanel");
    root->AddComponent<GameLoginPanel>();
    return root;
}
