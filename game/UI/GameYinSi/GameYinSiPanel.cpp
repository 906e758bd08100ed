// The privacy consent: the terms themselves in a well, readable before the choice, and the two
// keys under them (agree is the screen's one main action; refusing closes the game).
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameYinSi/GameYinSiSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

constexpr Vec2 kPanel{S::kPanelMaxWidth, 1520};
constexpr float kInner = kPanel.x - 2 * S::kPanelPadding;  // 824: two keys and the gap between them
// The panel's lip takes up part of its foot, so the padding there starts above it.
constexpr float kFoot = S::kPanelPadding + S::kPanelLip;    // content inset at the foot

// Sets the text for now and attaches the key for later changes of language. Every call adds a
// component, so a label should pass through here once.
void Keyed(Text& label, const char* key) {
    label.text = GameLevelConfigQuib::Getlanguage(key);
    label.gameObject().AddComponent<UITextString>(key);
}

Button* Key(Transform& panel, const char* name, S::ButtonKind kind, const char* key, float x, float y) {
    Button* b = S::MakeButton(panel, name, kind, GameLevelConfigQuib::Getlanguage(key));
    b->transform().setLocalPosition({x, y, 0});
    // "Content/Text" is the path MakeButton gives its label; renaming those children there breaks
    // this lookup.
    Keyed(*b->transform().Find("Content/Text")->gameObject().GetComponent<Text>(), key);
    return b;
}

}  // namespace

engine::Object* BuildGameYinSiPanel(engine::Transform& canvas) {
    S::ModalParts m = S::Modal(canvas, "GameYinSiPanel", kPanel, GameLevelConfigQuib::Getlanguage("yinsibiaoti"));
    Keyed(*m.panel->transform().Find("Title/Text")->gameObject().GetComponent<Text>(), "yinsibiaoti");
    Transform& panel = m.panel->transform();
    // Measured from the panel's centre, the edges lie at 760 and -760. The layout works up from
    // the foot and down from the title, and the terms get the height between.
    const float top = kPanel.y / 2, bottom = -kPanel.y / 2;

    // The keys along the foot, then the line that says what agreeing means, then the terms.
    const float keysY = bottom + kFoot + S::kButtonHeight / 2;
    // Half a key plus half the gap: the keys stand at equal distances left and right of the
    // centre, with kSpaceM between them.
    const float keyX = (S::kButtonWidth + S::kSpaceM) / 2;
    Button* agree = Key(panel, "OnBtnAgree", S::ButtonKind::Primary, "tongyi", keyX, keysY);
    Button* refuse = Key(panel, "OnBtnNoAgree", S::ButtonKind::Danger, "butongyi", -keyX, keysY);

    constexpr float kNoteHeight = 96;
    // The note's lower edge is one gap above the keys' upper edge, and its centre is 48 higher.
    const float noteY = keysY + S::kButtonHeight / 2 + S::kSpaceM + kNoteHeight / 2;
    Text* note = S::Label(panel, "Note", "", S::TextRole::Caption, S::kMuted, TextAnchor::MiddleCenter,
                          {kInner, kNoteHeight});
    note->transform().setLocalPosition({0, noteY, 0});
    Keyed(*note, "yinsitishi");

    // The title ribbon straddles the panel's top edge, so only half its height has to be kept free
    // inside the panel.
    const float wellTop = top - S::kTitleHeight / 2 - S::kSpaceL;
    // The well's foot follows from the note, so a taller note or key shortens the terms without
    // any other number changing.
    const float wellBottom = noteY + kNoteHeight / 2 + S::kSpaceS;
    Object* well = S::Element(panel, "Terms", {kInner, wellTop - wellBottom}, {0.5f, 0.5f},
                              {0, (wellTop + wellBottom) / 2});
    auto* wellImage = well->AddComponent<Image>();
    wellImage->sprite = S::UISprite("well");
    wellImage->type = Image::Type::Sliced;
    wellImage->raycastTarget = false;
    // The text is kept kSpaceL inside the well on all four sides, hence twice that off both width
    // and height.
    Text* terms = S::Label(well->transform(), "Text", "", S::TextRole::Body, S::kInk, TextAnchor::UpperLeft,
                           {kInner - 2 * S::kSpaceL, wellTop - wellBottom - 2 * S::kSpaceL});
    terms->lineSpacing = 1.1f;
    Keyed(*terms, "yinsineirong");

    auto* screen = m.root->AddComponent<GameYinSiPanel>();
    // The listeners hold a Ref, so a press does nothing once the screen component is gone.
    Ref<GameYinSiPanel> ref(screen);
    agree->onClick.AddListener([ref] {
        if (auto* p = ref.get()) p->OnBtnAgree();
    });
    refuse->onClick.AddListener([ref] {
        if (auto* p = ref.get()) p->OnBtnNoAgree();
    });
    return m.root;
}
