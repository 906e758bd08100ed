// The level screen over the board: the top bar (gold, clock, replay and pause), the level header
// under it (or, while a booster is picked, the booster's hint in its place), and the booster bar
// at the bottom.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

constexpr Vec2 kTop{0.5f, 1};
constexpr float kTopRowY = -(S::kSafeTop + S::kIconButton / 2);  // centre of the top bar's keys
constexpr float kHeaderY = kTopRowY - S::kIconButton / 2 - S::kSpaceM - 56;
constexpr Vec2 kHeaderSize{560, 112};
constexpr float kSlotGap = 40;

template <typename F>
void OnClick(Button* b, GameLevelPanel* panel, F handler) {
    b->onClick.AddListener([p = Ref<GameLevelPanel>(panel), handler] {
        if (GameLevelPanel* lp = p.get()) (lp->*handler)();
    });
}

// The board starts its countdown at the first touch that is not on one of the level screen's
// keys, which it knows by these names: an invisible hit area under the name over the key.
void BoardKnowsKey(Button* b, const char* boardName) {
    Object* guard = S::Stretched(b->transform(), boardName);
    auto* img = guard->AddComponent<Image>();
    img->color = Color{0, 0, 0, 0};
}

Text* KeyedLabel(Transform& parent, const char* name, const char* key, S::TextRole role, Color colour,
                 TextAnchor align, Vec2 size) {
    Text* t = S::Label(parent, name, {}, role, colour, align, size);
    t->gameObject().AddComponent<UITextString>(key);
    return t;
}

// One header band: the word ("关卡" or "困难") right of centre's left, the level number after it.
Object* Header(Transform& parent, const char* name, const char* sprite, const char* key, Ref<Text>& number) {
    Object* band = S::Stretched(parent, name);
    auto* img = band->AddComponent<Image>();
    img->sprite = S::UISprite(sprite);
    img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    Text* word = KeyedLabel(band->transform(), "Title", key, S::TextRole::Title, S::kOnDark, TextAnchor::MiddleRight,
                            {220, 100});
    word->wrap = false;
    word->transform().setLocalPosition({-120, 4, 0});
    Text* n = S::Label(band->transform(), "Lv", "1", S::TextRole::Headline, S::kOnDark, TextAnchor::MiddleLeft,
                       {220, 104});
    n->wrap = false;
    n->transform().setLocalPosition({120, 4, 0});
    number = n;
    return band;
}

// One hint of the picked booster: its icon, its name and what a tap on a block does.
Object* Hint(Transform& parent, const char* name, const char* icon, const char* titleKey, const char* tipKey) {
    Object* o = S::Stretched(parent, name);
    Image* ic = S::Icon(o->transform(), "Icon", icon, 112);
    ic->rectTransform()->SetAnchor({0, 0.5f});
    ic->rectTransform()->setAnchoredPosition({S::kPanelPadding + 56, 0});
    const float left = S::kPanelPadding + 112 + S::kSpaceM;
    const float width = 920 - left - S::kMinTouch - 2 * S::kSpaceM;
    Text* title = KeyedLabel(o->transform(), "Title", titleKey, S::TextRole::Body, S::kInk, TextAnchor::MiddleLeft,
                             {width, 56});
    title->bold = true;
    title->rectTransform()->SetAnchor({0, 0.5f});
    title->rectTransform()->setAnchoredPosition({left + width / 2, 40});
    Text* tip = KeyedLabel(o->transform(), "Text", tipKey, S::TextRole::Caption, S::kMuted, TextAnchor::UpperLeft,
                           {width, 96});
    tip->rectTransform()->SetAnchor({0, 0.5f});
    tip->rectTransform()->setAnchoredPosition({left + width / 2, -36});
    o->SetActive(false);
    return o;
}

struct SlotRefs {
    Ref<Image>* bj;
    Ref<Object>* icon;
    Ref<Object>* lock;
    Ref<Object>* numRoot;
    Ref<Object>* num;
    Ref<Object>* add;
    Ref<Object>* cover;
};

Button* Slot(Transform& bar, const char* name, const char* icon, const char* boardName, const char* key, float x,
             const SlotRefs& r) {
    Button* b = S::BoosterSlot(bar, name, icon);
    b->transform().setLocalPosition({x, S::kSpaceXL / 2, 0});
    Transform& t = b->transform();
    *r.bj = b->GetComponent<Image>();
    *r.icon = &t.Find("Icon")->gameObject();
    *r.lock = &t.Find("Lock")->gameObject();
    *r.numRoot = &t.Find("Badge")->gameObject();
    *r.num = &t.Find("Badge/Text")->gameObject();
    *r.add = &t.Find("Add")->gameObject();
    *r.cover = &t.Find("Cover")->gameObject();
    BoardKnowsKey(b, boardName);
    Text* caption = KeyedLabel(bar, (std::string(name) + "Name").c_str(), key, S::TextRole::Caption, S::kOnDark,
                               TextAnchor::MiddleCenter, {S::kSlotSize + kSlotGap, 44});
    caption->bold = true;
    caption->wrap = false;
    caption->transform().setLocalPosition({x, S::kSpaceXL / 2 - S::kSlotSize / 2 - 30, 0});
    return b;
}

}  // namespace

engine::Object* BuildGameLevelPanel(engine::Transform& canvas) {
    Object* root = S::Stretched(canvas, "GameLevelPanel");
    auto* p = root->AddComponent<GameLevelPanel>();
    Transform& r = root->transform();

    // Top bar: gold at the left, the clock in the middle, replay and pause at the right.
    auto gold = S::Counter(r, "uiGold", "coin", "0", "OnBtnBuyGold", S::kCounterWidth);
    gold.root->GetComponent<RectTransform>()->SetAnchor({0, 1});
    gold.root->transform().setLocalPosition({S::kSpaceXL + S::kCounterWidth / 2, kTopRowY, 0});
    p->uiGold = gold.value;
    OnClick(gold.add, p, &GameLevelPanel::OnBtnBuyGold);
    BoardKnowsKey(gold.add, "btnbuygold");

    auto clock = S::Counter(r, "uiTime", "clock", "00:00", {}, 256);
    clock.root->GetComponent<RectTransform>()->SetAnchor(kTop);
    clock.root->transform().setLocalPosition({0, kTopRowY, 0});
    p->uiTime = clock.value;

    Button* pause = S::IconButton(r, "OnBtnPause", S::ButtonKind::Secondary, "pause");
    pause->GetComponent<RectTransform>()->SetAnchor({1, 1});
    pause->transform().setLocalPosition({-S::kSpaceXL - S::kIconButton / 2, kTopRowY, 0});
    OnClick(pause, p, &GameLevelPanel::OnBtnPause);
    BoardKnowsKey(pause, "btnstop");

    Button* replay = S::IconButton(r, "OnBtnReplayGame", S::ButtonKind::Secondary, "replay");
    replay->GetComponent<RectTransform>()->SetAnchor({1, 1});
    replay->transform().setLocalPosition({-S::kSpaceXL - S::kIconButton * 1.5f - S::kSpaceM, kTopRowY, 0});
    OnClick(replay, p, &GameLevelPanel::OnBtnReplayGame);
    // The board's "exit" key: a replay tapped before the first move must neither start the level
    // nor, once started by that very tap, open the life cost.
    BoardKnowsKey(replay, "btnexit");

    // The free way home stays off the bar: leaving through the pause screen is the one the player
    // sees (it costs a life). Kept wired for the flows that call it.
    Button* home = S::IconButton(r, "OnBtnBackMain", S::ButtonKind::Danger, "home");
    home->GetComponent<RectTransform>()->SetAnchor({1, 1});
    home->transform().setLocalPosition({-S::kSpaceXL - S::kIconButton / 2, kTopRowY - S::kIconButton - S::kSpaceM, 0});
    OnClick(home, p, &GameLevelPanel::OnBtnBackMain);
    home->gameObject().SetActive(false);

    // The level header; a hard level has the red band between two flames.
    Object* lv = S::Element(r, "URootLv", kHeaderSize, kTop, {0, kHeaderY});
    p->URootLv = lv;
    p->uiPuTongNan = Header(lv->transform(), "uiPuTongNan", "title", "lvtitle", p->uiLv);
    p->uiKunNan = Header(lv->transform(), "uiKunNan", "band_hard", "lvhard", p->uiKNLv);
    for (float side : {-1.0f, 1.0f}) {
        Image* flame = S::Icon(p->uiKunNan->transform(), "Icon", "hard", S::kIconInCounter);
        flame->transform().setLocalPosition({side * (kHeaderSize.x / 2 + S::kSpaceS), 8, 0});
    }
    p->uiKunNan->SetActive(false);

    // In the header's place while a booster is picked: what a tap on a block will do, and a way out.
    Object* item = S::Panel(r, "uItemRoot", {S::kPanelMaxWidth, 208});
    item->GetComponent<RectTransform>()->SetAnchor(kTop);
    item->transform().setLocalPosition({0, kHeaderY - 40, 0});
    p->uItemRoot = item;
    p->uItemHammer = Hint(item->transform(), "uItemHammer", "hammer", "lvhammer", "lvhammertip");
    p->uItemHairdryer = Hint(item->transform(), "uItemHairdryer", "hairdryer", "lvhairdryer", "lvhairdryertip");
    Button* cancel = S::IconButton(item->transform(), "OnBtnTipNoSure", S::ButtonKind::Danger, "close", S::kMinTouch);
    cancel->GetComponent<RectTransform>()->SetAnchor({1, 0.5f});
    cancel->transform().setLocalPosition({-S::kSpaceM - S::kMinTouch / 2, S::kPanelLip / 2, 0});
    OnClick(cancel, p, &GameLevelPanel::OnBtnTipNoSure);
    item->SetActive(false);

    // The booster bar: hammer, hairdryer, clock.
    Object* bar = S::Element(r, "uItemBar", {3 * S::kSlotSize + 2 * kSlotGap, S::kSlotSize + 60}, {0.5f, 0},
                             {0, S::kSafeBottom + (S::kSlotSize + 60) / 2});
    Transform& b = bar->transform();
    const float step = S::kSlotSize + kSlotGap;
    OnClick(Slot(b, "OnBtnHammer", "hammer", "btnHammer", "lvhammer", -step,
                 {&p->uOnepropertyBj, &p->uOneIcon, &p->uOneLock, &p->uOnepropertyNumRoot, &p->uOneNum,
                  &p->uOnepropertyAdd, &p->uMeng1}),
            p, &GameLevelPanel::OnBtnHammer);
    OnClick(Slot(b, "OnBtnHairdryer", "hairdryer", "btnHairdrye", "lvhairdryer", 0,
                 {&p->uTwopropertyBj, &p->uTwoIcon, &p->uTwoLock, &p->uTwopropertyNumRoot, &p->uTwoNum,
                  &p->uTwopropertyAdd, &p->uMeng2}),
            p, &GameLevelPanel::OnBtnHairdryer);
    OnClick(Slot(b, "OnBtnAddClock", "clock", "btnTime", "lvclock", step,
                 {&p->uThreepropertyBj, &p->uThreeIcon, &p->uThreeLock, &p->uThreepropertyNumRoot, &p->uThreeNum,
                  &p->uThreepropertyAdd, &p->uMeng3}),
            p, &GameLevelPanel::OnBtnAddClock);
    p->uLockImg = S::UISprite("slot_locked");
    p->uULockImg = S::UISprite("slot");
    return root;
}
