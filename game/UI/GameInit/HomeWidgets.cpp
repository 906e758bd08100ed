/*
 * Builds the background, counters and tab bar from UIStyle parts, and later writes gold, lives and
 * countdown text into them. BuildHud returns pointers to the labels it made; callers keep them and
 * pass them to the refresh functions, which accept null. The numbers live in GameConfig, and
 * ClampAndShowLives is the only function here that writes one back.
 */
#include "game/UI/GameInit/HomeWidgets.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameConfig.h"
#include "game/Tools/UITextString.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace HomeWidgets {
namespace {

// Measured down from the top edge, hence negative: half an icon below the safe inset, so the
// icons' upper edge meets it.
constexpr float kHudY = -S::kSafeTop - S::kIconInCounter / 2;
constexpr float kGoldWidth = 300;
constexpr float kHpWidth = 260;
// The lives counter starts after the page margin, the 300-wide gold counter and one more gap, so
// widening gold shifts lives along with it.
constexpr float kHpLeft = S::kSpaceXL + kGoldWidth + S::kSpaceXL;
constexpr float kBarHeight = 176;  // the tabs' row, above the safe inset
constexpr Vec2 kTabSize{300, 144};

// White text on a coloured face carries the keys' thin ink rim.
void rim(Text* t) {
    t->outline = true;
    t->outlineColor = Color{S::kInk.r, S::kInk.g, S::kInk.b, 0.35f};
    t->outlineWidth = 0.05f;
}

Text* keyedLabel(Transform& parent, std::string name, const std::string& key, S::TextRole role, Color colour,
                 Vec2 size) {
    Text* t = S::Label(parent, std::move(name), GameLevelConfigQuib::Getlanguage(key), role, colour,
                       TextAnchor::MiddleCenter, size);
    // The key goes along with the text, so UITextString can look the word up itself.
    t->gameObject().AddComponent<UITextString>(key);
    return t;
}

void tab(Transform& bar, const char* name, const char* icon, const char* key, float x, bool selected,
         std::function<void()> onClick) {
    // Anchored to the middle of the bar's lower edge: x counts from the centre, and the tab's
    // centre sits 88 (half of 176) above the safe inset.
    Object* o = S::Element(bar, name, kTabSize, {0.5f, 0}, {x, S::kSafeBottom + kBarHeight / 2});
    auto* face = o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    if (selected) {
        face->sprite = S::UISprite("button_secondary");
        face->type = Image::Type::Sliced;
    } else {
        face->color = Color::clear();  // a tab without a face still takes its taps
        b->pressedColor = Color::white();
    }
    const Color ink = selected ? S::kOnDark : Color{1, 1, 1, 0.62f};
    // Icon and caption take the same lift, so they rise together and stay 60 apart (22 and -38
    // before the lift).
    const float lift = selected ? S::kButtonLip / 2 : 0;
    Image* ic = S::Icon(o->transform(), "Icon", icon, 64);
    ic->transform().setLocalPosition({0, 22 + lift, 0});
    // Only unselected icons are tinted, to 62 percent white like their captions; the selected one
    // keeps its own colours.
    if (!selected) ic->color = ink;
    Text* t = keyedLabel(o->transform(), "Text", key, S::TextRole::Caption, ink, {kTabSize.x - 2 * S::kSpaceS, 44});
    t->bold = true;
    t->wrap = false;
    t->transform().setLocalPosition({0, -38 + lift, 0});
    if (selected) rim(t);
    b->onClick.AddListener(std::move(onClick));
}

}  // namespace

void BuildBackground(Transform& page) {
    Object* sky = S::Stretched(page, "Sky");
    auto* img = sky->AddComponent<Image>();
    img->color = S::kSky;
    // The backdrop must not take taps meant for the page.
    img->raycastTarget = false;
    S::BackgroundTiles(page, "Background", S::kBackgroundArea);
}

HudParts BuildHud(Transform& page, std::function<void()> addGold, std::function<void()> addHp) {
    HudParts parts;
    auto gold = S::Counter(page, "Gold", "coin", "0", "AddGameGold", kGoldWidth);
    // Anchored at the top-left corner, so x grows to the right and y is negative going down. The
    // position is the counter's centre, hence the half width added to the margin.
    gold.root->GetComponent<RectTransform>()->SetAnchor({0, 1});
    gold.root->transform().setLocalPosition({S::kSpaceXL + kGoldWidth / 2, kHudY, 0});
    gold.value->gameObject().setName("uiGold");
    gold.add->onClick.AddListener(std::move(addGold));
    parts.gold = gold.value;

    // The "5" is only a starting text; ClampAndShowLives replaces it with the stored number.
    auto hp = S::Counter(page, "Hp", "heart", "5", "AddGameHP", kHpWidth);
    hp.root->GetComponent<RectTransform>()->SetAnchor({0, 1});
    hp.root->transform().setLocalPosition({kHpLeft + kHpWidth / 2, kHudY, 0});
    hp.value->gameObject().setName("uiHp");
    hp.add->onClick.AddListener(std::move(addHp));
    parts.hp = hp.value;

    // Under the lives bar, centred on its number.
    const float numberX = kHpLeft + S::kIconInCounter + (kHpWidth - S::kIconInCounter - S::kMinTouch) / 2;
    // The number's room is the 260 width less the icon and the add key, and numberX is its middle.
    // The final 24 is half of this element's 48 height, so its upper edge lies kSpaceXS under the
    // counter.
    parts.hpTime = S::Element(page, "uiHPTime", {240, 48}, {0, 1},
                              {numberX, kHudY - S::kCounterHeight / 2 - S::kSpaceXS - 24});
    Text* t = S::Label(parts.hpTime->transform(), "Text", FullText(), S::TextRole::Caption, S::kOnDark);
    t->bold = true;
    t->wrap = false;
    rim(t);
    return parts;
}

Object* BuildBottomBar(Transform& page, Tab selected, std::function<void()> onHome, std::function<void()> onRank,
                       std::function<void()> onShop) {
    // The width is 0 because the anchors set below span the page from 0 to 1; the size then only
    // adds to that span. The height includes the safe inset, so the bar's face reaches the screen
    // edge.
    Object* bar = S::Element(page, "uDiBan", {0, S::kSafeBottom + kBarHeight}, {0.5f, 0});
    auto* rt = bar->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    rt->setAnchoredPosition({0, 0});
    auto* img = bar->AddComponent<Image>();
    img->sprite = S::UISprite("tabbar");
    img->type = Image::Type::Sliced;  // takes the taps between the tabs, so nothing under it does
    // Tab centres lie one tab width plus a gap apart, at -step, 0 and step, which keeps the row
    // centred and leaves kSpaceL between neighbours.
    const float step = kTabSize.x + S::kSpaceL;
    tab(bar->transform(), "OnBtnHome", "home", "tabzhuye", -step, selected == Tab::Home, std::move(onHome));
    tab(bar->transform(), "OnBtnRank", "rank", "tabpaihang", 0, selected == Tab::Rank, std::move(onRank));
    tab(bar->transform(), "OnBtnShop", "coin", "tabjinbi", step, selected == Tab::Gold, std::move(onShop));
    return bar;
}

void ShowGold(Text* label) {
    auto* cfg = GameConfig::Instance();
    if (!cfg || !label) return;
    label->text = GameConfig::GetNumberToString(cfg->GamelevelGold);
}

// Corrects the profile as well as the label: a stored 7 becomes 5 and -1 becomes 0. Without a
// GameConfig it returns 0 and leaves the label untouched, so callers see "not full".
int ClampAndShowLives(Text* label) {
    auto* cfg = GameConfig::Instance();
    if (!cfg) return 0;
    const int lives = cfg->GamelevelHP;
    if (lives <= 0) cfg->GamelevelHP = 0;
    else if (lives > kMaxHP) cfg->GamelevelHP = kMaxHP;
    // Read again after the clamp, since lives still holds the value from before it.
    const int stored = cfg->GamelevelHP;
    if (label) label->text = GameConfig::GetNumberToString(stored);
    return stored;
}

void SetHPTimeText(Object* hpTime, const std::string& text) {
    if (!hpTime) return;
    // Looks the label up by the child name "Text" that BuildHud gives it; if that name changes,
    // the text silently stops updating.
    if (Transform* t = hpTime->transform().Find("Text"))
        if (auto* label = t->gameObject().GetComponent<Text>()) label->text = text;
}

std::string FullText() { return GameLevelConfigQuib::Getlanguage("tiliyiman"); }

}  // namespace HomeWidgets
