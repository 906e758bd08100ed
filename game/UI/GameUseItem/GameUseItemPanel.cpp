// The booster offer: a dialog with a line of encouragement, one booster in a well (its icon, name,
// what it does and how many the player owns) and one key under it: use, or get one for an advert.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/UI/GameBuy/StoreWidgets.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

constexpr Vec2 kPanel{S::kPanelMaxWidth, 800};
// Positions count from the panel's centre with y upwards, so a height of 800 puts the top edge at
// 400.
constexpr float kTop = kPanel.y / 2;
constexpr float kInner = kPanel.x - 2 * S::kPanelPadding;
constexpr float kLineY = 240;
constexpr Vec2 kWell{kInner, 320};
constexpr float kWellY = -12;
constexpr float kIconSize = 192;
// Positions are those of centres: from the well's left edge go one gap in, then half the icon's
// width.
constexpr float kIconX = -kInner / 2 + S::kSpaceL + kIconSize / 2;
constexpr float kTextLeft = kIconX + kIconSize / 2 + S::kSpaceL;
// The text column runs from its left edge to one gap short of the well's right edge, which lies at
// kInner / 2.
constexpr float kTextWidth = kInner / 2 - S::kSpaceL - kTextLeft;
// The well reaches from 148 down to -172. A gap of 40 puts the key's top edge at -212, and its
// centre is half a button lower.
constexpr float kKeyY = kWellY - kWell.y / 2 - 40 - S::kButtonHeight / 2;

using Handler = void (GameUseItemPanel::*)();
using StoreWidgets::ColumnLabel;
using StoreWidgets::Keyed;

// The listener keeps a Ref and not the bare pointer, so a press after the panel has gone does
// nothing. Passing the method as a pointer lets one function wire every key of the two blocks and
// the close key.
void wire(Button* b, GameUseItemPanel* panel, Handler h) {
    b->onClick.AddListener([p = Ref<GameUseItemPanel>(panel), h] {
        if (GameUseItemPanel* up = p.get()) (up->*h)();
    });
}

// Carries the pieces of one built block back to the builder, which stores them in the panel's
// fields. The objects themselves hang in the panel's tree.
struct Block {
    Object* root = nullptr;
    Object* ads = nullptr;
    Object* use = nullptr;
    Text* count = nullptr;
};

// Builds one booster's well, texts and two keys under a root of its own. Both boosters use the
// same coordinates and would lie on top of each other, so each root starts hidden and InitUI shows
// the one it has drawn.
Block MakeBlock(Transform& panel, GameUseItemPanel* screen, const char* name, const char* icon, const char* nameKey,
                const char* tipKey, const char* useName, Handler use, const char* adsName, Handler ads) {
    Block b;
    b.root = S::Stretched(panel, name);
    Transform& r = b.root->transform();
    StoreWidgets::Well(r, kWell, kWellY);
    S::Icon(r, "Icon", icon, kIconSize)->transform().setLocalPosition({kIconX, kWellY, 0});

    // The rows are stacked down from the well's top edge at 148. Each label is placed by its
    // centre, hence the 36 for the name's height of 72 and the 44 for the tip's 88.
    const float top = kWellY + kWell.y / 2;
    Keyed(ColumnLabel(r, "Name", {}, S::TextRole::Title, S::kInk, TextAnchor::MiddleLeft, kTextLeft, kTextWidth,
                      top - S::kSpaceM - 36, 72),
          nameKey);
    Keyed(ColumnLabel(r, "Tip", {}, S::TextRole::Caption, S::kMuted, TextAnchor::UpperLeft, kTextLeft, kTextWidth,
                      top - S::kSpaceM - 72 - S::kSpaceXS - 44, 88),
          tipKey);
    // "Owned" and the count, along the well's foot.
    const float rowY = kWellY - kWell.y / 2 + S::kSpaceM + 28;
    constexpr float kOwnedWidth = 200;
    // The row is 56 high, so the 28 in rowY is half of it and leaves kSpaceM between the row and
    // the well's foot.
    Keyed(ColumnLabel(r, "OwnedName", {}, S::TextRole::Body, S::kMuted, TextAnchor::MiddleLeft, kTextLeft, kOwnedWidth,
                      rowY, 56),
          "djowned");
    // The count takes what the 200 units of the caption and a gap leave, so it ends at the same
    // right edge as the texts above. It has no text key, since showControls writes the number at
    // each opening.
    b.count = ColumnLabel(r, "Count", {}, S::TextRole::Number, S::kInk, TextAnchor::MiddleLeft,
                          kTextLeft + kOwnedWidth + S::kSpaceS, kTextWidth - kOwnedWidth - S::kSpaceS, rowY, 56);

    const Vec2 wide{S::kButtonWideWidth, S::kButtonHeight};
    Button* u = StoreWidgets::KeyedButton(r, useName, S::ButtonKind::Primary, "djuse", icon, wide);
    u->transform().setLocalPosition({0, kKeyY, 0});
    wire(u, screen, use);
    b.use = &u->gameObject();
    Button* a = StoreWidgets::KeyedButton(r, adsName, S::ButtonKind::Secondary, "djfree", "video", wide);
    // The advert key has the very place of the use key. That works because showControls switches
    // on one of them and switches off the other.
    a->transform().setLocalPosition({0, kKeyY, 0});
    wire(a, screen, ads);
    b.ads = &a->gameObject();
    b.root->SetActive(false);
    return b;
}

}  // namespace

engine::Object* BuildGameUseItemPanel(engine::Transform& canvas) {
    S::ModalParts m = S::Modal(canvas, "GameUseItemPanel", kPanel, GameLevelConfigQuib::Getlanguage("djtitle"));
    auto* p = m.root->AddComponent<GameUseItemPanel>();
    Transform& panel = m.panel->transform();
    // S::Panel makes the "Title/Text" child only for a title that is not empty, so the title goes
    // to Modal as well as to Keyed.
    Keyed(panel.Find("Title/Text")->gameObject().GetComponent<Text>(), "djtitle");

    Button* close = S::IconButton(panel, "OnBtnClose", S::ButtonKind::Danger, "close", S::kMinTouch);
    close->transform().setLocalPosition(
        {kPanel.x / 2 - S::kSpaceM - S::kMinTouch / 2, kTop - S::kSpaceM - S::kMinTouch / 2, 0});
    wire(close, p, &GameUseItemPanel::OnBtnClose);

    Keyed(S::Label(panel, "Text", {}, S::TextRole::Body, S::kInk, TextAnchor::MiddleCenter, {kInner, 96}), "djshuoming")
        ->transform()
        .setLocalPosition({0, kLineY, 0});

    Block hammer = MakeBlock(panel, p, "uChuizi", "hammer", "sdhammer", "sdhammertip", "OnBtnUseChuiZi",
                             &GameUseItemPanel::OnBtnUseChuiZi, "OnBtnUseChuiZiAds", &GameUseItemPanel::OnBtnUseChuiZiAds);
    // The fields must point into the matching block: InitUI and showControls reach the widgets
    // through them alone.
    p->uChuizi = hammer.root;
    p->uChuiUse = hammer.use;
    p->uChuiAds = hammer.ads;
    p->uChuiCount = hammer.count;
    Block dryer = MakeBlock(panel, p, "uXiChengQi", "hairdryer", "sdhairdryer", "sdhairdryertip", "OnBtnUseChuiFengJi",
                            &GameUseItemPanel::OnBtnUseChuiFengJi, "OnBtnUseChuiFengJiAds",
                            &GameUseItemPanel::OnBtnUseChuiFengJiAds);
    p->uXiChengQi = dryer.root;
    p->uXiUse = dryer.use;
    p->uXiAds = dryer.ads;
    p->uXiCount = dryer.count;
    return m.root;
}
