// The GameInitPanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameInitPanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameInitPanel");
    root->AddComponent<GameInitPanel>();
    return root;
}
