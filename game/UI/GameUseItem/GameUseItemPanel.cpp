// The booster offer: a dialog with a line of encouragement, one booster in a well (its icon, name,
// what it does and how many the player owns) and one key under it: use, or get one for an advert.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

constexpr Vec2 kPanel{S::kPanelMaxWidth, 800};
constexpr float kTop = kPanel.y / 2;
constexpr float kInner = kPanel.x - 2 * S::kPanelPadding;
constexpr float kLineY = 240;
constexpr Vec2 kWell{kInner, 320};
constexpr float kWellY = -12;
constexpr float kIconSize = 192;
constexpr float kIconX = -kInner / 2 + S::kSpaceL + kIconSize / 2;
constexpr float kTextLeft = kIconX + kIconSize / 2 + S::kSpaceL;
constexpr float kTextWidth = kInner / 2 - S::kSpaceL - kTextLeft;
constexpr float kKeyY = kWellY - kWell.y / 2 - 40 - S::kButtonHeight / 2;

using Handler = void (GameUseItemPanel::*)();

void wire(Button* b, GameUseItemPanel* panel, Handler h) {
    b->onClick.AddListener([p = Ref<GameUseItemPanel>(panel), h] {
        if (GameUseItemPanel* up = p.get()) (up->*h)();
    });
}

Text* keyed(Text* label, const char* key) {
    label->text = GameLevelConfigQuib::Getlanguage(key);
    label->gameObject().AddComponent<UITextString>(key);
    return label;
}

Text* columnLabel(Transform& parent, const char* name, S::TextRole role, Color colour, TextAnchor align, float left,
                  float width, float y, float height) {
    Text* t = S::Label(parent, name, {}, role, colour, align, {width, height});
    t->transform().setLocalPosition({left + width / 2, y, 0});
    return t;
}

struct Block {
    Object* root = nullptr;
    Object* ads = nullptr;
    Object* use = nullptr;
    Text* count = nullptr;
};

Block MakeBlock(Transform& panel, GameUseItemPanel* screen, const char* name, const char* icon, const char* nameKey,
                const char* tipKey, const char* useName, Handler use, const char* adsName, Handler ads) {
    Block b;
    b.root = S::Stretched(panel, name);
    Transform& r = b.root->transform();
    Object* well = S::Element(r, "Well", kWell, {0.5f, 0.5f}, {0, kWellY});
    auto* wi = well->AddComponent<Image>();
    wi->sprite = S::UISprite("well");
    wi->type = Image::Type::Sliced;
    wi->raycastTarget = false;
    S::Icon(r, "Icon", icon, kIconSize)->transform().setLocalPosition({kIconX, kWellY, 0});

    const float top = kWellY + kWell.y / 2;
    keyed(columnLabel(r, "Name", S::TextRole::Title, S::kInk, TextAnchor::MiddleLeft, kTextLeft, kTextWidth,
                      top - S::kSpaceM - 36, 72),
          nameKey);
    keyed(columnLabel(r, "Tip", S::TextRole::Caption, S::kMuted, TextAnchor::UpperLeft, kTextLeft, kTextWidth,
                      top - S::kSpaceM - 72 - S::kSpaceXS - 44, 88),
          tipKey);
    // "Owned" and the count, along the well's foot.
    const float rowY = kWellY - kWell.y / 2 + S::kSpaceM + 28;
    constexpr float kOwnedWidth = 200;
    keyed(columnLabel(r, "OwnedName", S::TextRole::Body, S::kMuted, TextAnchor::MiddleLeft, kTextLeft, kOwnedWidth,
                      rowY, 56),
          "djowned");
    b.count = columnLabel(r, "Count", S::TextRole::Number, S::kInk, TextAnchor::MiddleLeft,
                          kTextLeft + kOwnedWidth + S::kSpaceS, kTextWidth - kOwnedWidth - S::kSpaceS, rowY, 56);

    const Vec2 wide{S::kButtonWideWidth, S::kButtonHeight};
    Button* u = S::MakeButton(r, useName, S::ButtonKind::Primary, GameLevelConfigQuib::Getlanguage("djuse"), icon, wide);
    u->transform().Find("Content/Text")->gameObject().AddComponent<UITextString>("djuse");
    u->transform().setLocalPosition({0, kKeyY, 0});
    wire(u, screen, use);
    b.use = &u->gameObject();
    Button* a =
        S::MakeButton(r, adsName, S::ButtonKind::Secondary, GameLevelConfigQuib::Getlanguage("djfree"), "video", wide);
    a->transform().Find("Content/Text")->gameObject().AddComponent<UITextString>("djfree");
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
    keyed(panel.Find("Title/Text")->gameObject().GetComponent<Text>(), "djtitle");

    Button* close = S::IconButton(panel, "OnBtnClose", S::ButtonKind::Danger, "close", S::kMinTouch);
    close->transform().setLocalPosition(
        {kPanel.x / 2 - S::kSpaceM - S::kMinTouch / 2, kTop - S::kSpaceM - S::kMinTouch / 2, 0});
    wire(close, p, &GameUseItemPanel::OnBtnClose);

    keyed(S::Label(panel, "Text", {}, S::TextRole::Body, S::kInk, TextAnchor::MiddleCenter, {kInner, 96}), "djshuoming")
        ->transform()
        .setLocalPosition({0, kLineY, 0});

    Block hammer = MakeBlock(panel, p, "uChuizi", "hammer", "sdhammer", "sdhammertip", "OnBtnUseChuiZi",
                             &GameUseItemPanel::OnBtnUseChuiZi, "OnBtnUseChuiZiAds", &GameUseItemPanel::OnBtnUseChuiZiAds);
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
