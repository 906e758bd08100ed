/*
 * Draws a sprite, or a flat rectangle without one, for the canvas. Paint first settles the tint
 * and the sprite, which may both depend on the button this graphic shows, then takes one of three
 * paths: a plain fill, a nine-part draw for a sliced border, or a single draw where fill and
 * aspect apply. Sprite textures are requested in output pixels, from the scale of the map passed
 * in.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/render/detail/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

int pixels(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

}  // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    // The element ends up at the sprite's size only while anchorMin equals anchorMax, because
    // sizeDelta is added to the span between the anchors.
    if (auto* rt = rectTransform()) rt->sizeDelta = sprite->size() * Sprite::kPixelsPerUnit;
}

void Image::Paint(detail::Painter& p, const detail::Affine& m, const Rect& rect) {
    const Color c = drawColor();
    const Button* state = stateSource();
    const SpritePtr& shown = state ? state->currentSprite(sprite) : sprite;
    // The size test also keeps the aspect division by box.height below from meeting a zero.
    if (c.a <= 0 || rect.width <= 0 || rect.height <= 0 || !p.visible(rect, m)) return;
    const float sx = m.scaleX(), sy = m.scaleY();

    detail::UV uv;
    if (type == Type::Filled) {
        const float f = Mathf::Clamp01(fillAmount);
        if (f <= 0) return;
        const bool fromEnd = fillOrigin == 1;
        if (fillMethod == FillMethod::Horizontal) {
            // With fillAmount 0.25, origin 1 keeps u from 0.75 to 1, and any other origin keeps 0
            // to 0.25.
            if (fromEnd) uv.u0 = 1 - f;
            else uv.u1 = f;
        } else {
            if (fromEnd) uv.v0 = 1 - f;
            else uv.v1 = f;
        }
    }
    if (!shown) {
        p.draw(p.white(), uv, rect, m, c);
        return;
    }

    if (type == Type::Sliced && !shown->border().empty()) {
        // Corners at one sprite pixel per canvas unit, squeezed only when the rectangle is smaller.
        const Vec2 own = shown->pixelSize();
        const Sprite::Border& b = shown->border();
        // Borders of 20 and 20 in a rectangle 30 wide give kx 0.75: each side takes 15 and the
        // middle column, left with no width, is skipped below. The 1e-3 floor avoids dividing by
        // zero when both borders are 0.
        const float kx = std::min(1.0f, rect.width / std::max(1e-3f, b.left + b.right));
        const float ky = std::min(1.0f, rect.height / std::max(1e-3f, b.bottom + b.top));
        const float xs[4] = {rect.xMin(), rect.xMin() + b.left * kx, rect.xMax() - b.right * kx, rect.xMax()};
        const float ys[4] = {rect.yMin(), rect.yMin() + b.bottom * ky, rect.yMax() - b.top * ky, rect.yMax()};
        const float us[4] = {0, b.left / own.x, 1 - b.right / own.x, 1};
        const float vs[4] = {0, b.bottom / own.y, 1 - b.top / own.y, 1};
        const detail::Tex t = p.sprite(*shown, pixels(own.x * sx), pixels(own.y * sy));
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j] || us[i + 1] <= us[i] || vs[j + 1] <= vs[j]) continue;
                p.drawPart(t, {us[i], vs[j], us[i + 1], vs[j + 1]}, Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]), m,
                           c, true);
            }
        return;
    }

    Rect box = rect;
    if (preserveAspect && shown->size().x > 0 && shown->size().y > 0) {
        const float aspect = shown->size().x / shown->size().y;
        // A 200 by 100 rectangle with aspect 1 is too wide, so w becomes 100 and x moves in by 50.
        if (box.width / box.height > aspect) {
            const float w = box.height * aspect;
            box = Rect(box.x + (box.width - w) * 0.5f, box.y, w, box.height);
        } else {
            const float h = box.width / aspect;
            box = Rect(box.x, box.y + (box.height - h) * 0.5f, box.width, h);
        }
    }
    p.draw(p.sprite(*shown, pixels(box.width * sx), pixels(box.height * sy)), uv, box, m, c);
}

}  // namespace engine
