// The GameBuyPanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameBuyPanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameBuyPanel");
    root->AddComponent<GameBuyPanel>();
    return root;
}
