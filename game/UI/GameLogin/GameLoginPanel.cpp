// The sign-in: what it is for, the sign-in key (replaced by a "signing in" line while an attempt
// runs) and the red notice under it when an attempt failed.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameLogin/gameLoginSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

constexpr Vec2 kPanel{S::kPanelMaxWidth, 800};
constexpr float kInner = kPanel.x - 2 * S::kPanelPadding;

void Keyed(Text& label, const char* key) {
    label.text = GameLevelConfigQuib::Getlanguage(key);
    label.gameObject().AddComponent<UITextString>(key);
}

}  // namespace

engine::Object* BuildGameLoginPanel(engine::Transform& canvas) {
    S::ModalParts m = S::Modal(canvas, "GameLoginPanel", kPanel, GameLevelConfigQuib::Getlanguage("denglubiaoti"));
    Keyed(*m.panel->transform().Find("Title/Text")->gameObject().GetComponent<Text>(), "denglubiaoti");
    Transform& panel = m.panel->transform();

    Text* about = S::Label(panel, "About", "", S::TextRole::Body, S::kInk, TextAnchor::MiddleCenter, {kInner, 200});
    about->transform().setLocalPosition({0, 170, 0});
    Keyed(*about, "denglushuoming");

    constexpr float keyY = -40;
    Text* waiting = S::Label(panel, "uWaiting", "", S::TextRole::Body, S::kMuted, TextAnchor::MiddleCenter,
                             {kInner, S::kButtonHeight});
    waiting->transform().setLocalPosition({0, keyY, 0});
    Keyed(*waiting, "dengluzhong");
    waiting->gameObject().SetActive(false);

    Button* login = S::MakeButton(panel, "OnBtnLogin", S::ButtonKind::Primary, "", {}, {S::kButtonWideWidth, S::kButtonHeight});
    login->transform().setLocalPosition({0, keyY, 0});
    Keyed(*login->transform().Find("Content/Text")->gameObject().GetComponent<Text>(), "denglu");

    // The notice: white on a red well (the light well takes the tint; the navy bar would not), under the key.
    Object* error = S::Element(panel, "uText", {kInner, 96}, {0.5f, 0.5f}, {0, keyY - S::kButtonHeight / 2 - S::kSpaceXL - 48});
    auto* bar = error->AddComponent<Image>();
    bar->sprite = S::UISprite("well");
    bar->type = Image::Type::Sliced;
    bar->color = S::kDanger;
    bar->raycastTarget = false;
    Text* errorText = S::Label(error->transform(), "Text", "", S::TextRole::Body, S::kOnDark);
    errorText->bold = true;
    Keyed(*errorText, "denglushibai");
    error->SetActive(false);

    auto* screen = m.root->AddComponent<GameLoginPanel>();
    screen->uLogin = &login->gameObject();
    screen->uText = error;
    screen->uWaiting = &waiting->gameObject();
    Ref<GameLoginPanel> ref(screen);
    login->onClick.AddListener([ref] {
        if (auto* p = ref.get()) p->OnBtnLogin();
    });
    return m.root;
}
