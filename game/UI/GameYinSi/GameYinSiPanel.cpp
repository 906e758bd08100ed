// The GameYinSiPanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameYinSi/GameYinSiSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameYinSiPanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameYinSiPanel");
    root->AddComponent<GameYinSiPanel>();
    return root;
}
