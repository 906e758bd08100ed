#pragma once
// Base of the UI elements that draw (Image, Text): a colour and whether the hit test sees it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"
#include "engine/render/detail/Affine.h"

namespace engine {

namespace detail {
class Painter;
}
class Button;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // listed by UI::RaycastAll (and so receives the pointer)

    RectTransform* rectTransform() const;
    // color times the tint of the button it shows (greyed when not interactable, darker pressed).
    Color drawColor() const;
    // The enabled button whose state this graphic shows (one targeting it), or nullptr.
    const Button* stateSource() const;

    // Called by the canvas: `toScreen` maps the element's space to output pixels; `rect` is its
    // rectangle in that space.
    virtual void Paint(detail::Painter& p, const detail::Affine& toScreen, const Rect& rect) = 0;

protected:
    bool wantsUpdate() const override { return false; }

private:
    friend class Button;
    Ref<Button> tintSource_;  // a button on another object that targets this graphic
};

}  // namespace engine
