/*
 * Turns the font size into whole output pixels, lays the text out at that size and draws it scaled
 * back into canvas units.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/detail/Painter.h"

namespace engine {

void Text::Paint(detail::Painter& p, const detail::Affine& m, const Rect& rect) {
    const Color c = drawColor();
    if (text.empty() || c.a <= 0 || fontSize <= 0) return;
    int px = static_cast<int>(std::lround(fontSize * m.scaleY()));
    if (px <= 0) return;
    const float k = static_cast<float>(px) / fontSize;  // text pixels per canvas unit
    const detail::TextLayout* L = &layout_.get(text, bold ? 1 : 0, px, wrap ? rect.width * k : 0, lineSpacing);
    if (!L->valid) return;
    if (shrinkToFit && !wrap && L->width > rect.width * k && L->width > 0) {
        px = std::max(1, static_cast<int>(std::floor(static_cast<float>(px) * rect.width * k / L->width)));
        L = &fitted_.get(text, bold ? 1 : 0, px, 0, lineSpacing);
        if (!L->valid) return;
    }
    detail::TextPaint paint{alignment, c, 0, outlineColor};
    if (outline) {
        paint.outline = std::max(1, static_cast<int>(std::lround(outlineWidth * static_cast<float>(px))));
        paint.outlineColor.a *= c.a;
    }
    detail::DrawText(p, *L, Rect(rect.x * k, rect.y * k, rect.width * k, rect.height * k), paint,
                     m * detail::Affine::Scale(1 / k, 1 / k));
}

}  // namespace engine
