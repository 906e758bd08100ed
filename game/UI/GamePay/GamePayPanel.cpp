// The GamePayPanel object and its widgets. The page layout: the sky, the offers in a panel, the
// bottom bar with the gold tab raised. The window layout: a backdrop over the level screen and a
// window with the same offers and a close key. Gold, lives and the countdown are one row that the
// panel moves between the two (GamePayPanel::InitUI).
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameInit/HomeWidgets.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

constexpr float kPanelW = S::kPanelMaxWidth;
constexpr Vec2 kRow{kPanelW - 2 * S::kPanelPadding, 224};
constexpr Vec2 kKey{264, S::kButtonHeight};
constexpr float kRowIcon = 112;
constexpr float kRowInset = S::kSpaceL;
constexpr float kHintHeight = 88;
constexpr float kListHeight = 2 * kRow.y + S::kSpaceM + S::kSpaceS + kHintHeight;
// The list starts under the title ribbon, and in the window under the gold and lives row too.
constexpr float kPageListTop = S::kTitleHeight / 2 + S::kSpaceL;
constexpr float kWindowListTop = 240;
constexpr float kFoot = 60;
constexpr Vec2 kPagePanel{kPanelW, kPageListTop + kListHeight + kFoot};
constexpr Vec2 kWindowPanel{kPanelW, kWindowListTop + kListHeight + kFoot};
constexpr float kWindowY = -40;
constexpr float kPageY = -60;
constexpr float kHeroIcon = 180;

template <typename F>
void wire(Button* b, GamePayPanel* panel, F handler) {
    b->onClick.AddListener([p = Ref<GamePayPanel>(panel), handler] {
        if (GamePayPanel* self = p.get()) handler(*self);
    });
}

Text* keyed(Transform& parent, std::string name, const char* key, S::TextRole role, Color colour, TextAnchor align,
            Vec2 size) {
    Text* t = S::Label(parent, std::move(name), GameLevelConfigQuib::Getlanguage(key), role, colour, align, size);
    t->gameObject().AddComponent<UITextString>(key);
    return t;
}

void keyedButtonText(Button* b, const char* key) {
    if (Transform* t = b->transform().Find("Content/Text")) t->gameObject().AddComponent<UITextString>(key);
}

void titleKey(Object* panel, const char* key) {
    if (Transform* t = panel->transform().Find("Title/Text")) t->gameObject().AddComponent<UITextString>(key);
}

// One offer in a well: its icon, a headline with a line of explanation, and its key at the right.
Object* offerRow(Transform& list, const char* name, float y, const char* icon) {
    Object* row = S::Element(list, name, kRow, {0.5f, 0.5f}, {0, y});
    auto* well = row->AddComponent<Image>();
    well->sprite = S::UISprite("well");
    well->type = Image::Type::Sliced;
    well->raycastTarget = false;
    Image* ic = S::Icon(row->transform(), "Icon", icon, kRowIcon);
    ic->transform().setLocalPosition({-kRow.x / 2 + kRowInset + kRowIcon / 2, 0, 0});
    return row;
}

constexpr float kTextLeft = -kRow.x / 2 + kRowInset + kRowIcon + S::kSpaceM;
constexpr float kTextRight = kRow.x / 2 - kRowInset - kKey.x - S::kSpaceM;
constexpr float kTextW = kTextRight - kTextLeft;
constexpr float kKeyX = kRow.x / 2 - kRowInset - kKey.x / 2;

void rowTexts(Transform& row, Text* head, const char* captionKey) {
    head->transform().setLocalPosition({kTextLeft + kTextW / 2, 44, 0});
    Text* caption = keyed(row, "Caption", captionKey, S::TextRole::Caption, S::kMuted, TextAnchor::UpperLeft,
                          {kTextW, 88});
    caption->transform().setLocalPosition({kTextLeft + kTextW / 2, -38, 0});
}

// The two offers and the hint under them; the free-gold key and its count go to the given fields.
void buildOffers(Transform& panel, float top, GamePayPanel& p, Ref<Object>& buy, Ref<Text>& count) {
    Object* list = S::Element(panel, "uList", {kRow.x, kListHeight}, {0.5f, 1}, {0, -top - kListHeight / 2});
    Transform& l = list->transform();
    const float firstY = kListHeight / 2 - kRow.y / 2;

    // Free gold for an advert, with today's count under its key.
    Transform& g = offerRow(l, "uGoldRow", firstY, "coin")->transform();
    Text* amount = S::Label(g, "Amount", "+" + std::to_string(GamePayPanel::kGoldPerAd), S::TextRole::Title, S::kInk,
                            TextAnchor::MiddleLeft, {kTextW, 64});
    rowTexts(g, amount, "payadsgold");
    Button* free = S::MakeButton(g, "OnBtnBuyProduct", S::ButtonKind::Primary, GameLevelConfigQuib::Getlanguage("payget"),
                                 "video", kKey);
    free->transform().setLocalPosition({kKeyX, 28, 0});
    keyedButtonText(free, "payget");
    wire(free, &p, [](GamePayPanel& self) { self.OnBtnBuyProduct(3); });
    buy = &free->gameObject();
    Text* n = S::Label(g, "uCount", "(0/3)", S::TextRole::Caption, S::kInk, TextAnchor::MiddleCenter, {kKey.x, 40});
    n->bold = true;
    n->wrap = false;
    n->transform().setLocalPosition({kKeyX, -72, 0});
    count = n;

    // A life, through the store.
    Transform& h = offerRow(l, "uHpRow", firstY - kRow.y - S::kSpaceM, "heart")->transform();
    Text* head = keyed(h, "Title", "payhp", S::TextRole::Title, S::kInk, TextAnchor::MiddleLeft, {kTextW, 64});
    rowTexts(h, head, "payhpprice");
    Button* buyHp = S::MakeButton(h, "AddGameHP", S::ButtonKind::Secondary, GameLevelConfigQuib::Getlanguage("paybuy"),
                                  {}, kKey);
    buyHp->transform().setLocalPosition({kKeyX, 0, 0});
    keyedButtonText(buyHp, "paybuy");
    wire(buyHp, &p, [](GamePayPanel& self) { self.AddGameHP(); });

    Text* hint = keyed(l, "Hint", "payhpinfo", S::TextRole::Caption, S::kMuted, TextAnchor::MiddleCenter,
                       {kRow.x, kHintHeight});
    hint->transform().setLocalPosition({0, -kListHeight / 2 + kHintHeight / 2, 0});
}

}  // namespace

engine::Object* BuildGamePayPanel(engine::Transform& canvas) {
    Object* root = S::Stretched(canvas, "GamePayPanel");
    auto* panel = root->AddComponent<GamePayPanel>();
    Transform& r = root->transform();

    // The page: the sky and the offers.
    Object* page = S::Stretched(r, "uScrollView1");
    HomeWidgets::BuildBackground(page->transform());
    // Over the panel, between the row of counters and the title: what gold is for.
    Image* hero = S::Icon(page->transform(), "Hero", "coin", kHeroIcon);
    hero->transform().setLocalPosition({0, 600, 0});
    Text* heroText = keyed(page->transform(), "HeroText", "payyongtu", S::TextRole::Body, S::kOnDark,
                           TextAnchor::MiddleCenter, {kPanelW, 72});
    heroText->transform().setLocalPosition({0, 450, 0});
    Object* pagePanel = S::Panel(page->transform(), "Panel", kPagePanel, GameLevelConfigQuib::Getlanguage("paytitle"));
    pagePanel->transform().setLocalPosition({0, kPageY, 0});
    titleKey(pagePanel, "paytitle");
    buildOffers(pagePanel->transform(), kPageListTop, *panel, panel->uBuy3, panel->uCount);
    panel->uScrollView1 = page;

    // The window over the level screen.
    auto win = S::Modal(r, "uScrollView2", kWindowPanel, GameLevelConfigQuib::Getlanguage("paytitle"));
    win.panel->transform().setLocalPosition({0, kWindowY, 0});
    titleKey(win.panel, "paytitle");
    buildOffers(win.panel->transform(), kWindowListTop, *panel, panel->uBuy3_1, panel->uCount_1);
    Button* close = S::IconButton(win.panel->transform(), "OnBtnClose", S::ButtonKind::Danger, "close", S::kMinTouch);
    close->GetComponent<RectTransform>()->SetAnchor({1, 1});
    close->transform().setLocalPosition({-S::kSpaceM - S::kMinTouch / 2, -S::kSpaceM - S::kMinTouch / 2, 0});
    wire(close, panel, [](GamePayPanel& self) { self.OnBtnClose(); });
    panel->uScrollView2 = win.root;
    panel->uWindow = win.panel;
    panel->uClose = &close->gameObject();

    // Gold and lives, on the page until the window layout takes them.
    Object* hudRow = S::Element(r, "uHud", GamePayPanel::kHudSize, {0, 1}, GamePayPanel::kHudOnPage);
    auto hud = HomeWidgets::BuildHud(
        hudRow->transform(), [p = Ref<GamePayPanel>(panel)] { if (p) p->AddGameGold(); },
        [p = Ref<GamePayPanel>(panel)] { if (p) p->AddGameHP(); });
    panel->uHud = hudRow;
    panel->uiGold = hud.gold;
    panel->uiHp = hud.hp;
    panel->uiHPTime = hud.hpTime;

    panel->uDiBan = HomeWidgets::BuildBottomBar(
        r, HomeWidgets::Tab::Gold, [p = Ref<GamePayPanel>(panel)] { if (p) p->OnBtnHome(); },
        [p = Ref<GamePayPanel>(panel)] { if (p) p->OnBtnRank(); },
        [p = Ref<GamePayPanel>(panel)] { if (p) p->OnBtnShop(); });
    return root;
}
