// The store: a dialog with gold and lives (and the lives countdown) at its top, one of five offer
// blocks under them (the booster or life or gold in a well, its price on a bar) and the block's
// keys: gold, and a rewarded advert.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameBuy/StoreWidgets.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

constexpr Vec2 kPanel{S::kPanelMaxWidth, 832};
constexpr float kTop = kPanel.y / 2;
constexpr float kInner = kPanel.x - 2 * S::kPanelPadding;  // 824
// Positions count from the panel's centre: the top edge is at 832 / 2 = 416, so the header's
// centre line is at 416 - 124 = 292.
constexpr float kHeaderY = kTop - 124;
constexpr float kGoldWidth = 300;
constexpr float kHpWidth = 260;
// Left edge of the lives counter: the gold counter takes 300 from the inner left edge at -412,
// then comes one gap. Widening kGoldWidth moves the lives along with it.
constexpr float kHpLeft = -kInner / 2 + kGoldWidth + S::kSpaceM;
constexpr Vec2 kWell{kInner, 352};
// With a height of 352 the well reaches from -184 to 168; the name, the price bar and the keys are
// all placed from those two edges.
constexpr float kWellY = -8;
constexpr float kIconSize = 192;
constexpr float kIconX = -kInner / 2 + S::kSpaceL + kIconSize / 2;
// The text column right of the icon.
constexpr float kTextLeft = kIconX + kIconSize / 2 + S::kSpaceL;
// What is left of the well between the text column's start and a right margin equal to the icon's
// left one, so a larger icon narrows the text.
constexpr float kTextWidth = kInner / 2 - S::kSpaceL - kTextLeft;
constexpr float kPriceWidth = 280;
// The keys stand below the well. Half a key's height is taken off as well because positions are
// those of centres.
constexpr float kKeysY = kWellY - kWell.y / 2 - S::kSpaceXL - S::kButtonHeight / 2;

using Handler = void (GameBuyPanel::*)();
using StoreWidgets::ColumnLabel;
using StoreWidgets::Keyed;
using StoreWidgets::KeyedButton;

// Every key of the store goes through here. The listener keeps a Ref and tests it on each click,
// so a click that finds no panel does nothing.
void wire(Button* b, GameBuyPanel* panel, Handler h) {
    b->onClick.AddListener([p = Ref<GameBuyPanel>(panel), h] {
        if (GameBuyPanel* bp = p.get()) (bp->*h)();
    });
}

// What the builder needs back from a block in order to fill the panel's fields; the objects
// themselves hang under the panel.
struct Block {
    Object* root = nullptr;
    Text* amount = nullptr;
    Text* price = nullptr;  // null on the gold offer, which has no price
};

// One offer: the well with the icon, the amount under it, the name and `tipKey`'s line (when
// given) right of it, the price bar (when priced) and the keys. The rows of the life offer go
// where the line would.
Block MakeBlock(Transform& panel, GameBuyPanel* screen, const char* name, const char* icon, const std::string& amount,
                const char* nameKey, const char* tipKey, bool priced) {
    Block b;
    b.root = S::Stretched(panel, name);
    Transform& r = b.root->transform();

    StoreWidgets::Well(r, kWell, kWellY);

    // Raised by 30 to make room for the amount: the icon covers -74 to 118 and the amount below it
    // -164 to -100, both inside the well.
    S::Icon(r, "Icon", icon, kIconSize)->transform().setLocalPosition({kIconX, kWellY + 30, 0});
    b.amount = S::Label(r, "Amount", amount, S::TextRole::Title, S::kInk, TextAnchor::MiddleCenter, {kIconSize + 48, 64});
    b.amount->transform().setLocalPosition({kIconX, kWellY - 124, 0});

    const float top = kWellY + kWell.y / 2;
    // The label is made empty because Keyed fills it and attaches the key. The 36 is half the
    // row's height of 72, which puts the row's top one gap below the well's edge.
    Text* title = ColumnLabel(r, "Name", {}, S::TextRole::Title, S::kInk, TextAnchor::MiddleLeft, kTextLeft, kTextWidth,
                              top - S::kSpaceM - 36, 72);
    Keyed(title, nameKey);
    if (tipKey)
        Keyed(ColumnLabel(r, "Tip", {}, S::TextRole::Caption, S::kMuted, TextAnchor::UpperLeft, kTextLeft, kTextWidth,
                          top - S::kSpaceM - 72 - S::kSpaceXS - 44, 88),
              tipKey);

    // A priced offer gets the bar and two keys, gold on the left and the advert on the right; the
    // gold offer gets one wide advert key in the middle.
    if (priced) {
        auto price = S::Counter(r, "Price", "coin", "0", {}, kPriceWidth);
        price.root->transform().setLocalPosition(
            {kTextLeft + kPriceWidth / 2, kWellY - kWell.y / 2 + S::kSpaceM + S::kIconInCounter / 2, 0});
        // The bar's value label goes back to the caller, for InitUI writes the price and its
        // colour there; the "0" is only a start value.
        b.price = price.value;
        b.price->gameObject().setName("Gold");

        Button* buy = KeyedButton(r, "OnBtnGoldBuy", S::ButtonKind::Primary, "sdbuy", "coin");
        // Half of a key plus half of the gap to either side of the middle, which leaves exactly
        // kSpaceM between the two keys.
        buy->transform().setLocalPosition({-(S::kButtonWidth + S::kSpaceM) / 2, kKeysY, 0});
        wire(buy, screen, &GameBuyPanel::OnBtnGoldBuy);
        Button* ads = KeyedButton(r, "OnBtnAdsBuy", S::ButtonKind::Secondary, "sdfree", "video");
        ads->transform().setLocalPosition({(S::kButtonWidth + S::kSpaceM) / 2, kKeysY, 0});
        wire(ads, screen, &GameBuyPanel::OnBtnAdsBuy);
    } else {
        Button* ads = KeyedButton(r, "OnBtnAdsBuy", S::ButtonKind::Secondary, "sdfreeget", "video",
                                  {S::kButtonWideWidth, S::kButtonHeight});
        ads->transform().setLocalPosition({0, kKeysY, 0});
        wire(ads, screen, &GameBuyPanel::OnBtnAdsBuy);
    }
    // All blocks lie on the same spot, so each starts hidden and InitUI shows the one that fits
    // the kind.
    b.root->SetActive(false);
    return b;
}

}  // namespace

engine::Object* BuildGameBuyPanel(engine::Transform& canvas) {
    S::ModalParts m = S::Modal(canvas, "GameBuyPanel", kPanel, GameLevelConfigQuib::Getlanguage("sdtitle"));
    auto* p = m.root->AddComponent<GameBuyPanel>();
    Transform& panel = m.panel->transform();
    // The ribbon needs the key component as well as its text: InitUI looks for it there to change
    // the title with the kind.
    p->uTitle = Keyed(panel.Find("Title/Text")->gameObject().GetComponent<Text>(), "sdtitle");

    Button* close = S::IconButton(panel, "OnBtnClose", S::ButtonKind::Danger, "close", S::kMinTouch);
    close->transform().setLocalPosition(
        {kPanel.x / 2 - S::kSpaceM - S::kMinTouch / 2, kTop - S::kSpaceM - S::kMinTouch / 2, 0});
    wire(close, p, &GameBuyPanel::OnBtnClose);

    // The header: gold and lives, the countdown under the lives.
    auto gold = S::Counter(panel, "Gold", "coin", "0", "AddGameGold", kGoldWidth);
    gold.root->transform().setLocalPosition({-kInner / 2 + kGoldWidth / 2, kHeaderY, 0});
    // The counter's value label is renamed after the panel field that holds it, as are several
    // labels below.
    gold.value->gameObject().setName("uiGold");
    p->uiGold = gold.value;
    wire(gold.add, p, &GameBuyPanel::AddGameGold);
    auto hp = S::Counter(panel, "Hp", "heart", "5", "AddGameHP", kHpWidth);
    hp.root->transform().setLocalPosition({kHpLeft + kHpWidth / 2, kHeaderY, 0});
    hp.value->gameObject().setName("uiHp");
    p->uiHp = hp.value;
    wire(hp.add, p, &GameBuyPanel::AddGameHP);
    // Middle of the number's area, which is the counter's width less the icon on the left and the
    // add control on the right, so the countdown sits centred under the number.
    const float hpNumberX = kHpLeft + S::kIconInCounter + (kHpWidth - S::kIconInCounter - S::kMinTouch) / 2;
    // The element is only a holder. The countdown is written to its child, which setHPTimeText
    // finds by the name "Text", so that name must stay.
    Object* hpTime = S::Element(panel, "uiHPTime", {240, 44}, {0.5f, 0.5f},
                                {hpNumberX, kHeaderY - S::kCounterHeight / 2 - S::kSpaceXS - 22});
    Text* hpTimeText = S::Label(hpTime->transform(), "Text", {}, S::TextRole::Caption, S::kMuted);
    hpTimeText->bold = true;
    hpTimeText->wrap = false;
    p->uiHPTime = hpTime;

    // Built from the same constant that the purchase adds, so the amount shown and the amount
    // given stay equal: "×3".
    const std::string three = "×" + std::to_string(GameBuyPanel::kBoostersPerPurchase);
    Block time = MakeBlock(panel, p, "uTime", "clock", three, "sdclock", "sdclocktip", true);
    p->uTime = time.root;
    p->mGoldTxt = time.price;
    Block hammer = MakeBlock(panel, p, "uHammer", "hammer", three, "sdhammer", "sdhammertip", true);
    p->uHammer = hammer.root;
    p->mHammerGold = hammer.price;
    Block dryer = MakeBlock(panel, p, "uHairdryer", "hairdryer", three, "sdhairdryer", "sdhairdryertip", true);
    p->uHairdryer = dryer.root;
    p->mHairdryerGold = dryer.price;
    // Unpriced, so its price stays null and only the amount is kept; InitUI replaces "+0" with
    // "+100".
    Block goldOffer = MakeBlock(panel, p, "uGold", "coin", "+0", "sdgold", "sdgoldtip", false);
    p->uGold = goldOffer.root;
    p->TXTgold = goldOffer.amount;
    goldOffer.amount->gameObject().setName("TXTgold");

    // The life: how many there are and when the next comes back, where the line would be.
    Block life = MakeBlock(panel, p, "uHP", "heart", "+1", "sdhp", nullptr, true);
    p->uHP = life.root;
    p->buyhpgold = life.price;
    Transform& l = life.root->transform();
    // The rows begin under the name, which takes one gap and 72 from the well's top edge, then a
    // small gap.
    const float rowsTop = kWellY + kWell.y / 2 - S::kSpaceM - 72 - S::kSpaceXS;
    constexpr float kRowLabel = 260;
    constexpr float kRow = 56;
    for (int i = 0; i < 2; ++i) {
        // Centre of row i: 28 below rowsTop for the count and 84 for the time, so the rows touch
        // without overlapping.
        const float y = rowsTop - kRow / 2 - static_cast<float>(i) * kRow;
        Keyed(ColumnLabel(l, i == 0 ? "CountName" : "TimeName", {}, S::TextRole::Body, S::kMuted,
                          TextAnchor::MiddleLeft, kTextLeft, kRowLabel, y, kRow),
              i == 0 ? "sdhpnow" : "sdhpnext");
        // The value starts one small gap after the 260 wide row name and takes the rest of the
        // text column.
        Text* value = ColumnLabel(l, i == 0 ? "uiCount" : "uTihp", i == 0 ? "0" : "00:00", S::TextRole::Number,
                                  S::kInk, TextAnchor::MiddleLeft, kTextLeft + kRowLabel + S::kSpaceS,
                                  kTextWidth - kRowLabel - S::kSpaceS, y, kRow);
        if (i == 0) p->uiCount = value;
        else p->uTihp = value;
    }
    return m.root;
}
