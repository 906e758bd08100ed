// The GameGuidePanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameGuidePanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameGuidePanel");
    root->AddComponent<GameGuidePanel>();
    return root;
}
