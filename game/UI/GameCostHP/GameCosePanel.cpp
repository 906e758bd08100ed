// The life-cost confirmation: the level, the life a replay costs and why, then cancel and replay.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameOver/ScreenParts.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;
namespace P = ScreenParts;

namespace {

constexpr Vec2 kPanel{840, 700};
// Width between the side paddings; the level, the life row and the keys are all fitted to it.
constexpr float kInner = kPanel.x - 2 * S::kPanelPadding;
constexpr float kFoot = S::kPanelPadding + S::kPanelLip;
// Two keys and the gap between them fill the inner width exactly.
constexpr Vec2 kKey{(kInner - S::kSpaceM) / 2, S::kButtonHeight};

}  // namespace

engine::Object* BuildGameCosePanel(engine::Transform& canvas) {
    S::ModalParts m = S::Modal(canvas, "GameCosePanel", kPanel, GameLevelConfigQuib::Getlanguage("chongwanbiaoti"));
    // Modal was given plain text, so the key is attached here to let the title follow a language
    // switch.
    m.panel->transform().Find("Title/Text")->gameObject().AddComponent<UITextString>("chongwanbiaoti");
    auto* p = m.root->AddComponent<GameCosePanel>();
    Transform& t = m.panel->transform();
    const float top = kPanel.y / 2, bottom = -kPanel.y / 2;

    // Left empty here and handed to the panel through uLv.
    Text* lv = S::Label(t, "uLv", "", S::TextRole::Headline, S::kInk, TextAnchor::MiddleCenter, {kInner, 104});
    lv->transform().setLocalPosition({0, top - 140, 0});
    p->uLv = lv;
    // From a top edge of 350 the centre falls at 10, so the row covers -94 to 114, clear of the
    // headline's 158 to 262.
    P::LifeLost(t, "uLife", "likaitishi", {kInner, 208})->transform().setLocalPosition({0, top - 340, 0});

    const float keysY = bottom + kFoot + S::kButtonHeight / 2;
    // Distance of each key's centre from the middle, half a key plus half the gap, with cancel on
    // the left and replay on the right.
    const float keyX = (kKey.x + S::kSpaceM) / 2;
    Button* cancel = P::KeyedButton(t, "OnBtnClose", S::ButtonKind::Secondary, "quxiao", {}, kKey);
    cancel->transform().setLocalPosition({-keyX, keysY, 0});
    P::Wire(cancel, p, &GameCosePanel::OnBtnClose);
    Button* replay = P::KeyedButton(t, "OnBtnReplay", S::ButtonKind::Primary, "chongwanqueding", {}, kKey);
    replay->transform().setLocalPosition({keyX, keysY, 0});
    P::Wire(replay, p, &GameCosePanel::OnBtnReplay);
    return m.root;
}
