/*
 * Lays text out at the whole pixel size it will have on screen, then draws that layout through a
 * matrix that undoes the enlargement, so glyphs are not rescaled much.
 */
#include "engine/render/WorldText.h"

#include <cmath>

#include "engine/render/detail/Painter.h"

namespace engine {

void WorldText::Paint(detail::Painter& p, const detail::Affine& worldToScreen) {
    if (text.empty() || color.a <= 0 || fontSize <= 0) return;
    const detail::Affine m = worldToScreen * LocalToAncestor(transform());
    const float scale = m.scaleY();
    const int px = static_cast<int>(std::lround(fontSize * scale));
    if (px <= 0) return;
    const float k = static_cast<float>(px) / fontSize;  // text pixels per local unit
    const detail::TextLayout& L = layout_.get(text, bold ? 1 : 0, px, wrapWidth * k, lineSpacing);
    if (!L.valid) return;
    const float w = wrapWidth > 0 ? wrapWidth * k : L.width, h = L.height;
    const Rect box(-HorizontalOf(alignment) * w, -(VerticalOf(alignment)) * h, w, h);
    detail::TextPaint paint{alignment, color, 0, outlineColor};
    if (outline) {
        paint.outline = std::max(1, static_cast<int>(std::lround(outlineWidth * static_cast<float>(px))));
        paint.outlineColor.a *= color.a;  // fades with the text
    }
    // The layout is in text pixels, so 1/k returns it to local units. With fontSize 0.5 and scale
    // 90, px is 45 and k is 90.
    detail::DrawText(p, L, box, paint, m * detail::Affine::Scale(1 / k, 1 / k));
}

}  // namespace engine
