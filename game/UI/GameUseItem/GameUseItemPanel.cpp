// The GameUseItemPanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameUseItem/GameUseItemSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameUseItemPanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameUseItemPanel");
    root->AddComponent<GameUseItemPanel>();
    return root;
}
