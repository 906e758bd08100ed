/*
 * Computes how a canvas maps onto the output: one scale and one pixel rectangle, both from
 * PlaceFor. The instance getters pass it the canvas's settings and the current Screen size on each
 * call, so nothing is cached and a resize or changed setting shows at once. Attached canvases also
 * sit in their scene's registry until destroyed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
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
    // Blending logarithms averages ratios evenly: 2160 x 1920 on a 1080 x 1920 reference gives
    // logs 1 and 0, so match 0.5 yields 2^0.5, about 1.41.
    const float lw = std::log2(static_cast<float>(w) / ref.x), lh = std::log2(static_cast<float>(h) / ref.y);
    return std::exp2(Mathf::Lerp(lw, lh, Mathf::Clamp01(match)));
}

Canvas::Placement Canvas::PlaceFor(Vec2 ref, CanvasScaleMode mode, float match, int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (mode != CanvasScaleMode::KeepReferenceAspect || ref.x <= 0 || ref.y <= 0 || w <= 0 || h <= 0)
        return {ScaleFor(ref, match, w, h), Rect(0, 0, std::max(fw, 0.0f), std::max(fh, 0.0f))};
    // Compared as products, so an output of exactly the reference's aspect is never called wider.
    if (fw * ref.y > fh * ref.x) {
        // For 1920 x 1080 on a 1080 x 1920 reference, s is 0.5625 and the box is 607.5 wide,
        // starting at x = 656.25.
        const float s = fh / ref.y;
        const float boxW = ref.x * s;
        return {s, Rect((fw - boxW) * 0.5f, 0, boxW, fh)};
    }
    return {fw / ref.x, Rect(0, 0, fw, fh)};
}

float Canvas::scaleFactor() const {
    return PlaceFor(referenceResolution, scaleMode, matchWidthOrHeight, Screen::width(), Screen::height()).scale;
}

Rect Canvas::screenRect() const {
    return PlaceFor(referenceResolution, scaleMode, matchWidthOrHeight, Screen::width(), Screen::height()).rect;
}

Vec2 Canvas::size() const {
    const Placement p = PlaceFor(referenceResolution, scaleMode, matchWidthOrHeight, Screen::width(), Screen::height());
    return {p.rect.width / p.scale, p.rect.height / p.scale};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine
