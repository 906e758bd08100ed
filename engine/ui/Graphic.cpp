/*
 * Links graphics to the buttons that tint them. A button finds its graphic through target_ or on
 * its own object, and a graphic finds its button through tintSource_ or on its own object,
 * accepting it only if that button points back. The tint is worked out from the button's state on
 * each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Context.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct ClickHook {
    std::function<void(Button&)> hook;
};

}  // namespace

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

const Button* Graphic::stateSource() const {
    const Button* b = tintSource_.get();
    // Retargeting a button doesn't clear tintSource_ on its former graphic, so the link is checked
    // here and a stale one is ignored.
    if (!b || b->targetGraphic() != this) {
        b = GetComponent<Button>();
        if (b && b->targetGraphic() != this) b = nullptr;
    }
    return b && b->enabled() ? b : nullptr;
}

Color Graphic::drawColor() const {
    const Button* b = stateSource();
    if (!b) return color;
    const Color t = b->currentTint();
    // Channels multiply, so red 0.5 under a 0.78 tint draws as 0.39.
    return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = target_.get()) return g;
    return GetComponent<Graphic>();
}

void Button::setTargetGraphic(Graphic* g) {
    target_ = g;
    if (g) g->tintSource_ = this;
}

Color Button::currentTint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

const SpritePtr& Button::currentSprite(const SpritePtr& own) const {
    // Being non-interactable outranks being pressed, as in currentTint, and an unset sprite falls
    // back to the graphic's own.
    if (!interactable) return disabledSprite ? disabledSprite : own;
    return pressed_ && pressedSprite ? pressedSprite : own;
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    if (auto* h = gameObject().scene().context().Find<ClickHook>(); h && h->hook) {
        auto hook = h->hook;  // a hook may replace itself
        hook(*this);
    }
    onClick.Invoke();
    return true;
}

void Button::SetClickHook(std::function<void(Button&)> hook) { Context::Current().Get<ClickHook>().hook = std::move(hook); }

}  // namespace engine
