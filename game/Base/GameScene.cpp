#include "game/Base/GameScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/UI/GamePause/AutoPause.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"
#include "game/Mgr/MapMgr.h"
#include "game/Templates/GameTemplates.h"
#include "game/Tools/GameAudio.h"
#include "game/Tools/ProgressNotice.h"
#include "game/Tools/VibrationHelper.h"

using namespace engine;

namespace {

// Fills the window beside the portrait column with the sky, over whatever of the world lies
// there. On a window no wider than the column the strips have no width and draw nothing.
void buildSides(Scene& scene, const Canvas& column) {
    // Matched to the height, as the column is on a wide window: the column is always
    // reference-width units wide, centred.
    Canvas* sides = UIStyle::MakeCanvas("SideCanvas", column.sortingOrder - 1);
    sides->matchWidthOrHeight = 1;
    const float half = UIStyle::kReference.x / 2;
    auto strip = [&](const char* name, float x0, float x1, float pivotX) {
        Object* o = scene.CreateObject(name, &sides->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = {x0, 0};
        rt->anchorMax = {x1, 1};
        rt->pivot = {pivotX, 0.5f};
        rt->sizeDelta = {-half, 0};
        rt->setAnchoredPosition({0, 0});
        auto* img = o->AddComponent<Image>();
        img->color = UIStyle::kSky;
        img->raycastTarget = false;
    };
    strip("SideLeft", 0, 0.5f, 0);
    strip("SideRight", 0.5f, 1, 1);
}

}  // namespace

void BuildBoardScene(Scene& scene) {
    RegisterGameTemplates();
    scene.CreateObject("Main Camera")->AddComponent<Camera>();
    scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    scene.CreateObject("GameConfig")->AddComponent<GameConfig>();
    scene.CreateObject("MapMgr")->AddComponent<MapMgr>();
    // Asks for the vibrator permission when it starts; the board and its blocks vibrate through it.
    scene.CreateObject("VibrationHelper")->AddComponent<VibrationHelper>();
}

void BuildGameScene(Scene& scene) {
    Scene::Use use(scene);
    BuildBoardScene(scene);
    Canvas* canvas = UIStyle::MakeCanvas("Canvas");
    // The portrait layout stays a centred column on a wide window, never stretched.
    canvas->scaleMode = CanvasScaleMode::KeepReferenceAspect;
    buildSides(scene, *canvas);
    Transform& c = canvas->transform();
    auto* mgr = scene.CreateObject("GameMgr")->AddComponent<GameMgr>();
    scene.CreateObject("ProgressNotice")->AddComponent<ProgressNotice>();
    scene.CreateObject("AutoPause")->AddComponent<AutoPause>();
    // Children draw in order: the level screen's bar over the board, then the home screen, then
    // the overlays, the start-up screens, and the notice over everything.
    mgr->uiLevelPanel = BuildGameLevelPanel(c);
    mgr->uiInitPanel = BuildGameInitPanel(c);
    mgr->uiRankQuibPanel = BuildGameRankQuibPanel(c);
    mgr->uiGuidePanel = BuildGameGuidePanel(c);
    mgr->uiOverPanel = BuildGameOverPanel(c);
    mgr->uiRevivePanel = BuildGameRevivePanel(c);
    mgr->uiCostPanel = BuildGameCosePanel(c);
    mgr->uiUseItemPanel = BuildGameUseItemPanel(c);
    mgr->uiBuyPanel = BuildGameBuyPanel(c);
    mgr->uiPay = BuildGamePayPanel(c);
    mgr->uiPause = BuildGamePausePanel(c);
    mgr->uiYingSiPanel = BuildGameYinSiPanel(c);
    mgr->uiLoginPanel = BuildGameLoginPanel(c);
    mgr->uiSplashPanel = BuildGameSplashpanel(c);

    // The notice is a small panel of the style's own, ink on its light face.
    Object* toast = UIStyle::Panel(c, "uErrorlog", {900, 140});
    if (auto* face = toast->GetComponent<Image>()) face->raycastTarget = false;
    mgr->uErrorlog = toast;
    mgr->txtErrorlog = UIStyle::Label(toast->transform(), "txtErrorlog", "", UIStyle::TextRole::Body, UIStyle::kInk,
                                      engine::TextAnchor::MiddleCenter, {900 - 2 * UIStyle::kPanelPadding, 120});
    GameAudio::Start();
}

bool StartBoardLevel(int n) {
    auto* cfg = GameConfig::Instance();
    auto* map = MapMgr::Instance();
    if (!cfg || !map) return false;
    // A developer's pick: the player's stored progress is not touched.
    auto record = map->GetLevelConfig(n);
    if (!record) return false;
    Log::Info("playing level {} for this run (the stored level stays {})", n, static_cast<int>(cfg->GameLevelID));
    map->InitMapFromRecord(std::move(record), n);
    return static_cast<bool>(map->LevObj);
}
