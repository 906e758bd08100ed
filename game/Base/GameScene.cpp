#include "game/Base/GameScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"
#include "game/Mgr/MapMgr.h"
#include "game/Templates/GameTemplates.h"
#include "game/Tools/GameAudio.h"
#include "game/Tools/VibrationHelper.h"

using namespace engine;

namespace {

Object* uiElement(Scene& scene, const char* name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    Object* o = scene.CreateObject(name, &parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    return o;
}

}  // namespace

void BuildStartupScene(Scene& scene) {
    auto* camera = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 8;
    camera->transform().setPosition({0, 0, -10});

    // A few blocks, one cell = one world unit.
    const auto cell = Sprite::RoundedRect({0.92f, 0.92f}, 0.14f);
    struct Block {
        Vec2 at;
        Color color;
    };
    const Block blocks[] = {
        {{-2, 4}, Color::FromBytes(232, 76, 61)},  {{-1, 4}, Color::FromBytes(232, 76, 61)},
        {{1, 4}, Color::FromBytes(52, 152, 219)},  {{1, 3}, Color::FromBytes(52, 152, 219)},
        {{-1, -3}, Color::FromBytes(46, 204, 113)}, {{0, -3}, Color::FromBytes(46, 204, 113)},
        {{1, -3}, Color::FromBytes(241, 196, 15)},  {{2, -4}, Color::FromBytes(155, 89, 182)},
    };
    int n = 0;
    for (const auto& b : blocks) {
        auto* o = scene.CreateObject("Block " + std::to_string(++n));
        o->transform().setPosition({b.at.x, b.at.y, 0});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = cell;
        r->color = b.color;
    }

    scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    Object* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransform>()->Stretch();

    Object* title = uiElement(scene, "Title", canvasObject->transform(), {0.5f, 1}, {0, -200}, {1000, 160});
    auto* titleText = title->AddComponent<Text>();
    titleText->text = "Tintway";
    titleText->fontSize = 110;
    titleText->bold = true;
    titleText->alignment = TextAnchor::MiddleCenter;
    titleText->raycastTarget = false;

    Object* buttonObject = uiElement(scene, "Button", canvasObject->transform(), {0.5f, 0.5f}, {0, 0}, {620, 180});
    auto* image = buttonObject->AddComponent<Image>();
    image->sprite = Sprite::RoundedRect({6.2f, 1.8f}, 0.4f);
    image->color = Color::FromBytes(255, 183, 77);
    auto* button = buttonObject->AddComponent<Button>();

    Object* labelObject = scene.CreateObject("Text", &buttonObject->transform());
    labelObject->AddComponent<RectTransform>()->Stretch();
    auto* label = labelObject->AddComponent<Text>();
    label->text = "Play";
    label->fontSize = 80;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::FromBytes(60, 40, 20);
    label->raycastTarget = false;

    Ref<Text> labelRef(label);
    button->onClick.AddListener([labelRef, clicks = 0]() mutable {
        ++clicks;
        Log::Info("start-up scene: button clicked ({})", clicks);
        if (auto* t = labelRef.get()) t->text = "Clicked " + std::to_string(clicks);
    });
}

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
    Transform& c = canvas->transform();
    auto* mgr = scene.CreateObject("GameMgr")->AddComponent<GameMgr>();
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

    Object* toast = UIStyle::Element(c, "uErrorlog", {900, 128}, {0.5f, 0.5f});
    auto* bar = toast->AddComponent<Image>();
    bar->sprite = UIStyle::UISprite("bar");
    bar->color = UIStyle::kNavy;
    bar->raycastTarget = false;
    mgr->uErrorlog = toast;
    mgr->txtErrorlog = UIStyle::Label(toast->transform(), "txtErrorlog", "", UIStyle::TextRole::Body, UIStyle::kOnDark);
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
