// The revival screen: one panel in two versions (the clock ran out, a bomb went off), each with
// its title, the level, the picture of what ran out and what a revival gives; under them the two
// ways to revive (gold, an advert) and, at the corner, the way to give up.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameOver/ScreenParts.h"
#include "game/UI/GameRevive/GameReviveSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;
namespace P = ScreenParts;

namespace {

constexpr Vec2 kPanel{840, 980};
constexpr float kInner = kPanel.x - 2 * S::kPanelPadding;
constexpr float kFoot = S::kPanelPadding + S::kPanelLip;
constexpr float kTop = kPanel.y / 2, kBottom = -kPanel.y / 2;
constexpr float kAdsY = kBottom + kFoot + S::kButtonHeight / 2;
constexpr float kGoldY = kAdsY + S::kButtonHeight + S::kSpaceM;

// One version of the panel: title, level, picture, what the revival gives.
Object* Block(Transform& parent, const char* name, const char* titleKey, const char* icon, const char* tipKey,
              Ref<Text>& level) {
    Object* o = S::Panel(parent, name, kPanel, GameLevelConfigQuib::Getlanguage(titleKey));
    o->transform().Find("Title/Text")->gameObject().AddComponent<UITextString>(titleKey);
    Transform& t = o->transform();
    Text* lv = S::Label(t, std::string(name) + "Level", "", S::TextRole::Headline, S::kInk,
                        TextAnchor::MiddleCenter, {kInner, 104});
    lv->transform().setLocalPosition({0, kTop - 140, 0});
    level = lv;
    S::Icon(t, "Icon", icon, 200)->transform().setLocalPosition({0, kTop - 330, 0});
    Text* tip = P::KeyedLabel(t, "Text", tipKey, S::TextRole::Body, S::kMuted, {kInner, 112});
    tip->transform().setLocalPosition({0, kGoldY + S::kButtonHeight / 2 + S::kSpaceL + 56, 0});
    o->SetActive(false);
    return o;
}

}  // namespace

engine::Object* BuildGameRevivePanel(engine::Transform& canvas) {
    P::Root r = P::DimmedRoot(canvas, "GameRevivePanel");
    auto* p = r.root->AddComponent<GameRevivePanel>();
    Transform& c = r.content->transform();

    p->uTime = Block(c, "uTime", "fuhuoshijiandao", "clock", "fuhuoshijiantishi", p->uTimeLevel);
    p->uBoom = Block(c, "uBoom", "fuhuozhadan", "bomb", "fuhuozhadantishi", p->uBoomLevel);

    // The price is a number, the same in every language.
    Button* gold = S::MakeButton(c, "OnBtnGoldRevive", S::ButtonKind::Primary,
                                 std::to_string(GameRevivePanel::kReviveGold), "coin",
                                 {S::kButtonWideWidth, S::kButtonHeight});
    gold->transform().setLocalPosition({0, kGoldY, 0});
    P::Wire(gold, p, &GameRevivePanel::OnBtnGoldRevive);
    Button* ads = P::KeyedButton(c, "OnBtnAdsRevive", S::ButtonKind::Secondary, "fuhuo", "video");
    ads->transform().setLocalPosition({0, kAdsY, 0});
    P::Wire(ads, p, &GameRevivePanel::OnBtnAdsRevive);
    Button* close = S::IconButton(c, "OnBtnClose", S::ButtonKind::Danger, "close", S::kMinTouch);
    close->transform().setLocalPosition(
        {kPanel.x / 2 - S::kSpaceM - S::kMinTouch / 2, kTop - S::kSpaceM - S::kMinTouch / 2, 0});
    P::Wire(close, p, &GameRevivePanel::OnBtnClose);
    return r.root;
}
