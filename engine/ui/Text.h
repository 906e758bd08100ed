#pragma once
// Text: a UTF-8 label laid out in its element's rectangle, wrapped to its width, with the inline
// markup "<sprite=N>" drawn as the sprite sprites/digits/N at the height of the text.
// Glyphs are rendered at the pixel size drawn; rendered runs are cached.
#include <string>

#include "engine/render/TextAnchor.h"
#include "engine/render/detail/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;                          // em size in canvas units (reference pixels)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool outline = false;
    Color outlineColor = Color::black();
    float outlineWidth = 0.08f;                   // fraction of fontSize
    float lineSpacing = 1;
    bool wrap = true;                             // false: lines break only at "\n"
    bool shrinkToFit = false;                     // a line wider than the rectangle is drawn smaller to fit it

    void Paint(detail::Painter& p, const detail::Affine& toScreen, const Rect& rect) override;

private:
    detail::LayoutCache layout_;
    detail::LayoutCache fitted_;  // the smaller size a line shrunk to fit is drawn at
};

}  // namespace engine
