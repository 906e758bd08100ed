// The GameInitPanel object and its widgets: the level path up the middle, the start key under it,
// gold, lives and the countdown at the top-left, settings and more games at the top-right, the
// bottom bar, and the other-games pop-up over everything.
#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/EffectBoom.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameInit/HomeWidgets.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

// The path: seven nodes from the current level (lowest, biggest) upwards, winding left and right.
constexpr float kPathBottom = -330;
constexpr float kPathStep = 155;
constexpr float kPathSwing = 170;
constexpr float kNodeCurrent = 152;
constexpr float kNode = 120;
constexpr float kNodeFace = 5;  // the face's centre stands this far above the node's (its foot)
constexpr Vec2 kStartSize{600, 200};
constexpr float kStartY = S::kSafeBottom + 176 + S::kSpaceXL + kStartSize.y / 2;

// Left and right of the middle by turns (no segment runs straight up, so every gap keeps its
// dots), the current level in the middle over the start key.
Vec2 nodeAt(int k) {
    constexpr float kSide[] = {0, 1, 0, -1, 0, 1, 0};
    return {kPathSwing * kSide[k], kPathBottom + kPathStep * static_cast<float>(k)};
}

float nodeSize(int k) { return k == 0 ? kNodeCurrent : kNode; }

void rim(Text* t) {
    t->outline = true;
    t->outlineColor = Color{S::kInk.r, S::kInk.g, S::kInk.b, 0.35f};
    t->outlineWidth = 0.05f;
}

template <typename F>
void wire(Button* b, GameInitPanel* panel, F handler) {
    b->onClick.AddListener([p = Ref<GameInitPanel>(panel), handler] {
        if (GameInitPanel* self = p.get()) (self->*handler)();
    });
}

// The trail from node k to node k + 1: two dots spaced evenly in the gap between their rims.
void trail(Transform& path, int k) {
    const Vec2 a = nodeAt(k), b = nodeAt(k + 1);
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const float from = nodeSize(k) / 2, gap = len - from - nodeSize(k + 1) / 2;
    for (float t : {1.0f / 3, 2.0f / 3}) {
        const Vec2 at = a + d * ((from + gap * t) / len);
        Object* dot = S::Element(path, "Dot", {28, 28}, {0.5f, 0.5f}, at);
        auto* img = dot->AddComponent<Image>();
        img->sprite = S::UISprite("path_dot");
        img->raycastTarget = false;
    }
}

void buildPath(Transform& page, GameInitPanel& panel) {
    Object* path = S::Element(page, "uPath", {1080, 1200}, {0.5f, 0.5f});
    for (int k = 0; k < 6; ++k) trail(path->transform(), k);
    for (int k = 0; k <= 6; ++k) {
        const bool current = k == 0;
        const float size = nodeSize(k);
        Object* node = S::Element(path->transform(), "Node" + std::to_string(k + 2), {size, size}, {0.5f, 0.5f},
                                  nodeAt(k));
        auto* img = node->AddComponent<Image>();
        img->sprite = S::UISprite(current ? "path_node_current" : "path_node");
        img->raycastTarget = false;
        Text* number = S::Label(node->transform(), "uiLevel" + std::to_string(k + 2), "",
                                current ? S::TextRole::Title : S::TextRole::Number, current ? S::kOnDark : S::kInk,
                                TextAnchor::MiddleCenter, {size, size * 0.6f});
        number->transform().setLocalPosition({0, kNodeFace * size / 128, 0});
        if (current) rim(number);
        Image* mark = S::Icon(node->transform(), "uKun" + std::to_string(k + 2), "hard", current ? 72 : 60);
        mark->transform().setLocalPosition({size * 0.38f, size * 0.38f, 0});
        panel.BindLevelSlot(k + 2, number, &mark->gameObject());
    }
}

// The start key: "开始游戏" over "关卡 N", pulsing on its own holder (opening the page scales the
// page, not this), the flame on its corner for a hard level.
void buildStart(Transform& page, GameInitPanel& panel) {
    Object* holder = S::Element(page, "TweenAnim", kStartSize, {0.5f, 0}, {0, kStartY});
    auto* pulse = holder->AddComponent<ScaleAnim>();
    pulse->scaleUp = {1.08f, 1.08f, 1};  // a gentle breath: the key is already the biggest thing here
    // Steps of a quarter of a millimetre a side on a phone (4 px of a 1080 px wide screen): the
    // eye sees the same breath, drawn on under a quarter of the frames.
    pulse->steps = 6;
    panel.TweenAnim = holder;
    Button* start = S::MakeButton(holder->transform(), "OnBtnStartLevel", S::ButtonKind::Primary, "", {}, kStartSize);
    wire(start, &panel, &GameInitPanel::OnBtnStartLevel);
    Transform& content = *start->transform().Find("Content");
    Text* title = content.Find("Text")->gameObject().GetComponent<Text>();
    title->gameObject().setName("uiLevel1");
    title->text = GameLevelConfigQuib::Getlanguage("kaishiyouxi");
    title->gameObject().AddComponent<UITextString>("kaishiyouxi");
    title->rectTransform()->sizeDelta = {kStartSize.x - 2 * S::kSpaceL, 72};
    title->transform().setLocalPosition({0, 30, 0});
    Text* number = S::Label(content, "uiStartLevel", "", S::TextRole::Number, S::kOnDark, TextAnchor::MiddleCenter,
                            {kStartSize.x - 2 * S::kSpaceL, 56});
    number->transform().setLocalPosition({0, -40, 0});
    number->color.a = 0.92f;
    rim(number);
    panel.uiStartLevel = number;
    Image* mark = S::Icon(start->transform(), "uKun1", "hard", 88);
    mark->transform().setLocalPosition({-kStartSize.x / 2 + 36, kStartSize.y / 2 - 20, 0});
    panel.BindLevelSlot(1, title, &mark->gameObject());
}

void buildCorner(Transform& page, GameInitPanel& panel) {
    const float x = -S::kSpaceXL - S::kIconButton / 2, y = -S::kSafeTop - S::kIconInCounter / 2;
    Button* settings = S::IconButton(page, "OnBtnSetting", S::ButtonKind::Secondary, "settings");
    settings->GetComponent<RectTransform>()->SetAnchor({1, 1});
    settings->transform().setLocalPosition({x, y, 0});
    wire(settings, &panel, &GameInitPanel::OnBtnSetting);
    Button* games = S::IconButton(page, "OnBtnOtherGame", S::ButtonKind::Secondary, "games");
    games->GetComponent<RectTransform>()->SetAnchor({1, 1});
    games->transform().setLocalPosition({x, y - S::kIconButton - S::kSpaceM, 0});
    wire(games, &panel, &GameInitPanel::OnBtnOtherGame);
}

void buildOtherGames(Transform& page, GameInitPanel& panel) {
    auto m = S::Modal(page, "uOtherGame", {840, 600}, GameLevelConfigQuib::Getlanguage("gengduoyouxi"));
    m.panel->transform().Find("Title/Text")->gameObject().AddComponent<UITextString>("gengduoyouxi");
    Transform& p = m.panel->transform();
    Button* close = S::IconButton(p, "OnBtnCloseOtherGame", S::ButtonKind::Danger, "close", S::kMinTouch);
    close->GetComponent<RectTransform>()->SetAnchor({1, 1});
    close->transform().setLocalPosition({-S::kSpaceM - S::kMinTouch / 2, -S::kSpaceM - S::kMinTouch / 2, 0});
    wire(close, &panel, &GameInitPanel::OnBtnCloseOtherGame);
    Image* icon = S::Icon(p, "Icon", "games", 160);
    icon->color = S::kInk;  // a glyph on a light surface
    icon->transform().setLocalPosition({0, 70, 0});
    Text* body = S::Label(p, "Text", GameLevelConfigQuib::Getlanguage("jingqingqidai"), S::TextRole::Body, S::kInk,
                          TextAnchor::MiddleCenter, {840 - 2 * S::kPanelPadding, 140});
    body->gameObject().AddComponent<UITextString>("jingqingqidai");
    body->transform().setLocalPosition({0, -120, 0});
    panel.uOtherGame = m.root;
    m.root->SetActive(false);
}

}  // namespace

engine::Object* BuildGameInitPanel(engine::Transform& canvas) {
    Object* root = S::Stretched(canvas, "GameInitPanel");
    auto* panel = root->AddComponent<GameInitPanel>();
    Transform& page = root->transform();
    HomeWidgets::BuildBackground(page);
    buildPath(page, *panel);
    buildStart(page, *panel);
    auto hud = HomeWidgets::BuildHud(
        page, [p = Ref<GameInitPanel>(panel)] { if (p) p->AddGameGold(); },
        [p = Ref<GameInitPanel>(panel)] { if (p) p->AddGameHP(); });
    panel->uiGold = hud.gold;
    panel->uiHp = hud.hp;
    panel->uiHPTime = hud.hpTime;
    buildCorner(page, *panel);
    HomeWidgets::BuildBottomBar(
        page, HomeWidgets::Tab::Home, [p = Ref<GameInitPanel>(panel)] { if (p) p->OnBtnHome(); },
        [p = Ref<GameInitPanel>(panel)] { if (p) p->OnBtnRank(); },
        [p = Ref<GameInitPanel>(panel)] { if (p) p->OnBtnShop(); });
    buildOtherGames(page, *panel);
    return root;
}
