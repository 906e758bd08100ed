// The GameRankQuibPanel object and its widgets (a bound, empty panel until its screen is built).
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

engine::Object* BuildGameRankQuibPanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameRankQuibPanel");
    root->AddComponent<GameRankQuibPanel>();
    return root;
}
