// The GameOverPanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameOverPanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameOverPanel");
    root->AddComponent<GameOverPanel>();
    return root;
}
