// The GameCosePanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameCosePanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameCosePanel");
    root->AddComponent<GameCosePanel>();
    return root;
}
