#pragma once
// Lays out text with the inline markup "<sprite=N>" (the sprite sprites/digits/N, as tall as the
// text) into lines, wrapping at spaces and between CJK characters, and draws the result.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/detail/Affine.h"

namespace engine::detail {

class Painter;

struct TextItem {
    bool isSprite = false;
    std::string text;  // a run of text
    SpritePtr sprite;  // an inline sprite
    float x = 0, w = 0;  // from the line's left, in text pixels
};

struct TextLine {
    std::vector<TextItem> items;
    float width = 0;
};

struct TextLayout {
    int face = 0, px = 0;
    float lineHeight = 0, fontHeight = 0;
    float width = 0, height = 0;  // of the widest line; of all lines
    std::vector<TextLine> lines;
    bool valid = false;  // false: no font, nothing to draw
};

// All sizes in text pixels (px is the em size). wrapWidth <= 0: lines break only at "\n".
TextLayout LayoutText(std::string_view markup, int face, int px, float wrapWidth, float lineSpacing);

// The sprite an inline "<sprite=name>" stands for (logs once when missing).
SpritePtr InlineSprite(std::string_view name);

struct TextPaint {
    TextAnchor align = TextAnchor::UpperLeft;
    Color color = Color::white();
    int outline = 0;  // pixels; 0 none
    Color outlineColor = Color::black();
};

// Draws the lines inside `box` (text pixels, y up) placed by m (text pixels -> output pixels).
void DrawText(Painter& p, const TextLayout& layout, const Rect& box, const TextPaint& paint, const Affine& m);

// One label's layout, redone only when what it depends on changes.
class LayoutCache {
public:
    const TextLayout& get(const std::string& text, int face, int px, float wrapWidth, float lineSpacing);

private:
    std::string text_;
    int face_ = -1, px_ = -1;
    float wrap_ = -1, spacing_ = -1;
    uint64_t generation_ = 0;
    TextLayout layout_;
};

}  // namespace engine::detail
