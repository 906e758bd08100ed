/*
 * Breaks marked-up UTF-8 text into tokens, fills lines with them, merges each line into positioned
 * runs and sprites, and paints the result. A layout is measured in pixels of the chosen font size;
 * the box and outline given to DrawText use the same units, and the map carries them to the
 * output. Layouts hold strings and sprite pointers but no textures, which DrawText requests from
 * the Painter on each draw. LayoutCache can therefore keep one across frames until an input or the
 * font generation changes.
 */
#include "engine/render/detail/TextLayout.h"

#include <SDL_ttf.h>

#include <cmath>

#include "engine/render/detail/Fonts.h"
#include "engine/render/detail/Painter.h"

namespace engine::detail {
namespace {

// Decodes one UTF-8 sequence at s[i]; advances i. Bad bytes read as themselves, one at a time.
char32_t decode(std::string_view s, size_t& i) {
    // The lead byte gives the length: C3 A9 has n = 2 and decodes to (3 << 6) | 0x29 = 0xE9. The
    // caller must ensure i is inside s.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int n = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the string is read as a single byte, which keeps the loop
    // below within s.
    if (i + static_cast<size_t>(n) > s.size()) n = 1;
    char32_t cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1f) : n == 3 ? (b0 & 0x0f) : (b0 & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
    i += static_cast<size_t>(n);
    return cp;
}

// Characters a line may break before or after (CJK scripts, full-width forms and punctuation).
bool breaksAround(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// `text` is filled for words and spaces, `sprite` for sprites; a null sprite takes no width and is
// left out of the line.
struct Token {
    enum Kind { Word, Space, Sprite, Newline } kind;
    std::string text;
    SpritePtr sprite;
};

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> out;
    // Extends the last word or starts a new one. The reference holds only until the next
    // push_back.
    auto word = [&]() -> std::string& {
        if (out.empty() || out.back().kind != Token::Word) out.push_back({Token::Word, {}, nullptr});
        return out.back().text;
    };
    size_t i = 0;
    bool lastBreaks = false;  // the last word ended with a CJK character
    while (i < s.size()) {
        // Without a closing '>' the marker falls through and is shown as ordinary text.
        if (s.compare(i, 8, "<sprite=") == 0) {
            size_t close = s.find('>', i + 8);
            if (close != std::string_view::npos) {
                std::string_view name = s.substr(i + 8, close - i - 8);
                while (!name.empty() && (name.front() == ' ' || name.front() == '"' || name.front() == '\'')) name.remove_prefix(1);
                while (!name.empty() && (name.back() == ' ' || name.back() == '"' || name.back() == '\'')) name.remove_suffix(1);
                out.push_back({Token::Sprite, {}, InlineSprite(name)});
                i = close + 1;
                lastBreaks = false;
                continue;
            }
        }
        const size_t start = i;
        const char32_t c = decode(s, i);
        std::string_view bytes = s.substr(start, i - start);
        if (c == '\n') {
            out.push_back({Token::Newline, {}, nullptr});
            lastBreaks = false;
        } else if (c == '\r') {
            // Skipped, so "\r\n" makes one line break.
            continue;
        } else if (c == ' ' || c == '\t' || c == 0x3000) {
            // Neighbouring spaces share one token. U+3000 also lies in the range of breaksAround,
            // so it has to be tested here first to count as a space.
            if (out.empty() || out.back().kind != Token::Space) out.push_back({Token::Space, {}, nullptr});
            out.back().text += (c == '\t') ? std::string_view(" ") : bytes;
            lastBreaks = false;
        } else if (breaksAround(c)) {
            // A token of its own lets a line wrap on either side of the character.
            out.push_back({Token::Word, std::string(bytes), nullptr});
            lastBreaks = true;
        } else {
            // Without this, word() would append a following Latin letter to the CJK token and
            // remove the break between them.
            if (lastBreaks) out.push_back({Token::Word, {}, nullptr});
            word() += bytes;
            lastBreaks = false;
        }
    }
    return out;
}

// A string SDL_ttf cannot measure counts as zero width.
float measure(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

}  // namespace

SpritePtr InlineSprite(std::string_view name) { return Sprite::Load("sprites/digits/" + std::string(name)); }

TextLayout LayoutText(std::string_view markup, int face, int px, float wrapWidth, float lineSpacing) {
    TextLayout L;
    L.face = face;
    L.px = px;
    // Measured without the outline, so outlined and plain text are laid out alike.
    TTF_Font* f = FontAt(face, 0, px);
    if (!f) return L;
    L.valid = true;
    L.fontHeight = static_cast<float>(TTF_FontHeight(f));
    L.lineHeight = static_cast<float>(TTF_FontLineSkip(f)) * (lineSpacing > 0 ? lineSpacing : 1.0f);

    auto spriteWidth = [&](const SpritePtr& s) {
        // Sprites are as tall as the font and keep their proportions: 64 x 32 at font height 20
        // becomes 40 wide.
        if (!s || s->size().y <= 0) return 0.0f;
        return std::round(L.fontHeight * s->size().x / s->size().y);
    };

    // Lines of tokens, greedily filled.
    std::vector<std::vector<const Token*>> lines(1);
    // The lines store pointers into this vector, so it must not change or go away before the runs
    // are built.
    std::vector<Token> tokens = tokenize(markup);
    float lineW = 0, pendingSpace = 0;
    std::vector<const Token*> pending;
    for (const Token& t : tokens) {
        if (t.kind == Token::Newline) {
            lines.emplace_back();
            // Spaces before a line break are dropped, so they do not shift centred or
            // right-aligned text.
            lineW = pendingSpace = 0;
            pending.clear();
            continue;
        }
        if (t.kind == Token::Space) {
            // Held back until the next word or sprite: they join the line if it fits and vanish if
            // it wraps.
            pending.push_back(&t);
            pendingSpace += measure(f, t.text);
            continue;
        }
        const float w = t.kind == Token::Sprite ? spriteWidth(t.sprite) : measure(f, t.text);
        // An empty line accepts any token, so a word wider than wrapWidth overflows instead of
        // being split. With wrapWidth 100, 60 used and a space of 5, a word of 35 fits and one of
        // 36 wraps; the half pixel absorbs rounding.
        if (wrapWidth > 0 && !lines.back().empty() && lineW + pendingSpace + w > wrapWidth + 0.5f) {
            lines.emplace_back();
            lineW = 0;
        } else {
            for (auto* p : pending) lines.back().push_back(p);
            lineW += pendingSpace;
        }
        pending.clear();
        pendingSpace = 0;
        lines.back().push_back(&t);
        lineW += w;
    }

    // Runs of text between sprites, measured whole so kerning inside a run counts.
    for (auto& toks : lines) {
        TextLine line;
        std::string run;
        float x = 0;
        auto flush = [&] {
            if (run.empty()) return;
            TextItem it;
            it.text = std::move(run);
            it.x = x;
            it.w = measure(f, it.text);
            x += it.w;
            line.items.push_back(std::move(it));
            run.clear();
        };
        for (const Token* t : toks) {
            if (t->kind == Token::Sprite) {
                flush();
                // The text on either side of a missing sprite becomes two runs that touch.
                if (!t->sprite) continue;
                TextItem it;
                it.isSprite = true;
                it.sprite = t->sprite;
                it.x = x;
                it.w = spriteWidth(t->sprite);
                x += it.w;
                line.items.push_back(std::move(it));
            } else {
                run += t->text;
            }
        }
        flush();
        line.width = x;
        L.width = std::max(L.width, x);
        L.lines.push_back(std::move(line));
    }
    // Empty lines count too, so empty markup is one line high.
    L.height = L.lineHeight * static_cast<float>(L.lines.size());
    return L;
}

void DrawText(Painter& p, const TextLayout& L, const Rect& box, const TextPaint& paint, const Affine& m) {
    if (!L.valid || L.lines.empty()) return;
    const float v = VerticalOf(paint.align), h = HorizontalOf(paint.align);
    // Slides the block between the box's bottom (v = 0) and top (v = 1). In a box from 0 to 100, a
    // block 40 high at v = 0.5 starts at 70 and ends at 30.
    const float blockTop = box.y + v * box.height + (1 - v) * L.height;
    const float sx = m.scaleX(), sy = m.scaleY();
    for (size_t i = 0; i < L.lines.size(); ++i) {
        const TextLine& line = L.lines[i];
        const float lineTop = blockTop - static_cast<float>(i) * L.lineHeight;
        // Splits the extra line spacing evenly above and below the glyphs; it is negative when
        // lines are packed tighter than the font height.
        const float itemTop = lineTop - (L.lineHeight - L.fontHeight) * 0.5f;
        const float left = box.x + (box.width - line.width) * h;
        for (const TextItem& it : line.items) {
            if (it.isSprite) {
                const Rect r(left + it.x, itemTop - L.fontHeight, it.w, L.fontHeight);
                if (!p.visible(r, m)) continue;
                // Sprites are requested at their size on the output, at least one pixel each way,
                // whereas text is requested at L.px whatever the map's scale.
                const int pw = std::max(1, static_cast<int>(std::lround(r.width * sx)));
                const int ph = std::max(1, static_cast<int>(std::lround(r.height * sy)));
                // Sprites keep their own colours and take only the text's alpha, so they fade
                // along with it.
                p.draw(p.sprite(*it.sprite, pw, ph), {}, r, m, {1, 1, 1, paint.color.a});
                continue;
            }
            // Boxes from the measured run, so a stand-in texture of another size still fits.
            const Rect r(left + it.x, itemTop - L.fontHeight, it.w, L.fontHeight);
            if (!p.visible(r, m)) continue;
            if (paint.outline > 0) {
                // The box grows by the outline width on each side to match the larger outlined
                // picture. It is drawn first so that the fill lies on top.
                const float ow = static_cast<float>(paint.outline);
                p.draw(p.text(L.face, paint.outline, L.px, it.text), {},
                       Rect(r.x - ow, r.y - ow, r.width + 2 * ow, r.height + 2 * ow), m, paint.outlineColor);
            }
            p.draw(p.text(L.face, 0, L.px, it.text), {}, r, m, paint.color);
        }
    }
}

// Holds a single layout, so each text needs its own cache, and the returned reference changes with
// the next rebuild. The wrap width is compared with the one last laid out, not last requested, so
// slow drift still triggers a rebuild once it exceeds 0.25.
const TextLayout& LayoutCache::get(const std::string& text, int face, int px, float wrapWidth, float lineSpacing) {
    const uint64_t gen = FontGeneration();
    if (text != text_ || face != face_ || px != px_ || std::fabs(wrapWidth - wrap_) > 0.25f || lineSpacing != spacing_ ||
        gen != generation_) {
        text_ = text;
        face_ = face;
        px_ = px;
        wrap_ = wrapWidth;
        spacing_ = lineSpacing;
        generation_ = gen;
        layout_ = LayoutText(text, face, px, wrapWidth, lineSpacing);
    }
    return layout_;
}

}  // namespace engine::detail
