#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/render/detail/Registry.h"

namespace engine {

Canvas::Canvas() : serial_(detail::NextSerial()) {}
Canvas::~Canvas() {
    if (attached()) detail::Registry<Canvas>::Of(gameObject().scene()).remove(this);
}
void Canvas::OnAttached() { detail::Registry<Canvas>::Of(gameObject().scene()).add(this); }

float Canvas::ScaleFor(Vec2 ref, float match, int w, int h) {
    if (ref.x <= 0 || ref.y <= 0 || w <= 0 || h <= 0) return 1;
    const float lw = std::log2(static_cast<float>(w) / ref.x), lh = std::log2(static_cast<float>(h) / ref.y);
    return std::exp2(Mathf::Lerp(lw, lh, Mathf::Clamp01(match)));
}

float Canvas::scaleFactor() const { return ScaleFor(referenceResolution, matchWidthOrHeight, Screen::width(), Screen::height()); }

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine
