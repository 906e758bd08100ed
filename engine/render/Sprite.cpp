/*
 * Builds shared, immutable pictures from resource files, SVG text or a rounded-rectangle recipe,
 * and turns them into SDL surfaces on demand. The factories fill a Source, fromSource stamps it
 * with a fresh id, and the sprite holds it as const, so the resized or re-pivoted copies can share
 * it. Loading needs just the pixel size, read from the SVG root tag when declared there and from a
 * decoded surface otherwise. Rasterise later makes the pixels from the bytes or the shape function
 * kept in the Source.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Context.h"

#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Number.h"
#include "engine/resources/Resources.h"

namespace engine {

// Filled before fromSource and not written afterwards. Svg and Raster use `bytes`, Shape uses
// `shape`; `w` and `h` must be positive, since stretch factors are computed from them.
struct Sprite::Source {
    enum class Kind { Svg, Raster, Shape } kind = Kind::Svg;
    uint64_t id = 0;
    std::string name;
    std::string bytes;                              // file contents (SVG text or PNG bytes)
    std::function<std::string(int, int)> shape;     // SVG text for a w x h raster
    int w = 0, h = 0;                               // own size in pixels
    Border border{};
};

namespace {

// One counter for the whole process, so pictures from different scene caches never share an id.
// The first id is 1, which leaves 0 for a Source not yet stamped.
uint64_t nextSourceId() {
    static std::atomic<uint64_t> n{0};
    return ++n;
}

// Loaded sprites by path, one cache per scene (a test's assets folder is its own).
struct SpriteCache {
    // A null value is a valid entry: it records a path that failed to load. The transparent
    // comparator lets Load search with a string_view without building a string.
    std::map<std::string, SpritePtr, std::less<>> byPath;
};
std::map<std::string, SpritePtr, std::less<>>& cache() { return Context::Current().Get<SpriteCache>().byPath; }

bool readFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

// The root <svg ...> start tag: [begin, end) of its attribute text.
bool findRootTag(const std::string& svg, size_t& attrBegin, size_t& attrEnd) {
    size_t pos = 0;
    while ((pos = svg.find("<svg", pos)) != std::string::npos) {
        const char next = pos + 4 < svg.size() ? svg[pos + 4] : '\0';
        if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>' || next == '/') break;
        pos += 4;
    }
    if (pos == std::string::npos) return false;
    attrBegin = pos + 4;
    // Inside a quoted value '>' does not end the tag, so quotes of either kind are tracked.
    char quote = 0;
    for (size_t i = attrBegin; i < svg.size(); ++i) {
        const char ch = svg[i];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == '>') {
            // For a self-closing tag the end is put before the slash, so attributes appended by
            // resizedSvg still land inside the tag.
            attrEnd = (i > attrBegin && svg[i - 1] == '/') ? i - 1 : i;
            return true;
        }
    }
    return false;
}

struct Attr {
    std::string name, value;
};

// Splits attribute text into names and quoted values, without decoding entities. A name with no
// '=' gets an empty value.
std::vector<Attr> parseAttrs(std::string_view s) {
    std::vector<Attr> out;
    size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < s.size()) {
        while (i < s.size() && space(s[i])) ++i;
        size_t n0 = i;
        while (i < s.size() && !space(s[i]) && s[i] != '=') ++i;
        if (i == n0) break;
        Attr a{std::string(s.substr(n0, i - n0)), {}};
        while (i < s.size() && space(s[i])) ++i;
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (i < s.size() && space(s[i])) ++i;
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                const char q = s[i++];
                size_t v0 = i;
                while (i < s.size() && s[i] != q) ++i;
                a.value = std::string(s.substr(v0, i - v0));
                if (i < s.size()) ++i;
            }
        }
        out.push_back(std::move(a));
    }
    return out;
}

// The SVG drawn to exactly w x h pixels: the root's size is replaced and its aspect unlocked, so
// a picture stretched by a non-uniform scale is rasterised stretched, not fitted and then scaled.
std::string resizedSvg(const std::string& svg, int ownW, int ownH, int w, int h) {
    size_t b = 0, e = 0;
    if (!findRootTag(svg, b, e)) return svg;
    std::string tag;
    bool hasViewBox = false;
    for (auto& a : parseAttrs(std::string_view(svg).substr(b, e - b))) {
        if (a.name == "width" || a.name == "height" || a.name == "preserveAspectRatio") continue;
        if (a.name == "viewBox") hasViewBox = true;
        tag += ' ' + a.name + "=\"" + a.value + '"';
    }
    // The viewBox ties the drawing's coordinates to its own size. A 100 x 50 picture asked for at
    // 200 x 200 gets viewBox 0 0 100 50 with width and height 200, so its content is stretched by
    // 2 across and 4 down.
    if (!hasViewBox) tag += " viewBox=\"0 0 " + std::to_string(ownW) + ' ' + std::to_string(ownH) + '"';
    tag += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" preserveAspectRatio=\"none\"";
    return svg.substr(0, b) + tag + svg.substr(e);
}

Sprite::Border parseSlice(const std::string& svg) {
    Sprite::Border br;
    size_t b = 0, e = 0;
    if (!findRootTag(svg, b, e)) return br;
    for (auto& a : parseAttrs(std::string_view(svg).substr(b, e - b)))
        if (a.name == "data-slice") {
            // Numbers are separated by spaces. Reading stops at the first bad or missing one and
            // the rest stay 0: "8 4" gives left 8, bottom 4, right 0, top 0.
            float v[4] = {0, 0, 0, 0};
            std::istringstream in(a.value);
            for (float& x : v) in >> x;
            br = {v[0], v[1], v[2], v[3]};
        }
    return br;
}

// The picture size an SVG declares on its root (width and height in px or unitless); false when
// it declares none, and the picture must be rasterised to learn it.
bool declaredSvgSize(const std::string& svg, int& w, int& h) {
    size_t b = 0, e = 0;
    if (!findRootTag(svg, b, e)) return false;
    float fw = 0, fh = 0;
    for (auto& a : parseAttrs(std::string_view(svg).substr(b, e - b))) {
        if (a.name != "width" && a.name != "height") continue;
        std::string v = a.value;
        if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
        const auto f = ParseFloat(v);
        // Written as a negated test so that NaN is refused too. Load then falls back to decoding
        // the picture for its size.
        if (!f || !(*f > 0)) return false;
        (a.name == "width" ? fw : fh) = *f;
    }
    if (fw <= 0 || fh <= 0) return false;
    w = static_cast<int>(std::ceil(fw));
    h = static_cast<int>(std::ceil(fh));
    return true;
}

// Zero or negative sizes mean the document's own size. The stream reads `text` in place, so the
// text must live until decoding ends; the caller frees the surface.
SDL_Surface* rasteriseSvg(const std::string& text, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = (w > 0 && h > 0) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return s;
}

std::string fmtNum(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

// Alpha is dropped. Adding 0.5 rounds to the nearest step: 0.5 gives 127.5, then 128, written as
// 80. The buffer holds '#', six digits and the terminator exactly.
std::string colorHex(Color c) {
    auto byte = [](float v) { return static_cast<int>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

SpritePtr fromSource(std::shared_ptr<Sprite::Source> src) {
    src->id = nextSourceId();
    return std::make_shared<const Sprite>(std::move(src));
}

}  // namespace

Sprite::Sprite(std::shared_ptr<const Source> src) : src_(std::move(src)) {
    size_ = {static_cast<float>(src_->w) / kPixelsPerUnit, static_cast<float>(src_->h) / kPixelsPerUnit};
    border_ = src_->border;
}

const std::string& Sprite::name() const { return src_->name; }
Vec2 Sprite::pixelSize() const { return {static_cast<float>(src_->w), static_cast<float>(src_->h)}; }
uint64_t Sprite::sourceId() const { return src_->id; }
bool Sprite::isVector() const { return src_->kind != Source::Kind::Raster; }

SpritePtr Sprite::Load(std::string_view path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    SpritePtr result;
    std::string file;
    Source::Kind kind = Source::Kind::Svg;
    const std::string p(path);
    // An SVG wins over a PNG of the same name. The path as given is tried last, and there a file
    // not ending in lowercase .png is treated as SVG.
    if (file = Resources::Resolve(p + ".svg"); !file.empty()) kind = Source::Kind::Svg;
    else if (file = Resources::Resolve(p + ".png"); !file.empty()) kind = Source::Kind::Raster;
    else if (file = Resources::Resolve(p); !file.empty())
        kind = (file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0) ? Source::Kind::Raster
                                                                                 : Source::Kind::Svg;
    if (file.empty()) {
        Log::Error("sprite '{}' not found: no {}/{}.svg or .png", p, Resources::Root(), p);
    } else {
        auto src = std::make_shared<Source>();
        src->kind = kind;
        src->name = p;
        if (!readFile(file, src->bytes)) {
            Log::Error("sprite '{}': cannot read {}", p, file);
        } else if (kind == Source::Kind::Svg && declaredSvgSize(src->bytes, src->w, src->h)) {
            // The size is all that loading needs; the picture is rasterised when first drawn.
            src->border = parseSlice(src->bytes);
            result = fromSource(std::move(src));
        } else {
            // A PNG, or an SVG with no usable declared size, is decoded here to learn its size and
            // prove it readable. The surface is then freed; Rasterise decodes the kept bytes
            // again.
            SDL_RWops* rw = SDL_RWFromConstMem(src->bytes.data(), static_cast<int>(src->bytes.size()));
            SDL_Surface* s = rw ? (kind == Source::Kind::Svg ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0)) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (!s || s->w <= 0 || s->h <= 0) {
                Log::Error("sprite '{}': {} is not a readable picture ({})", p, file, IMG_GetError());
            } else {
                src->w = s->w;
                src->h = s->h;
                if (kind == Source::Kind::Svg) src->border = parseSlice(src->bytes);
                result = fromSource(std::move(src));
            }
            if (s) SDL_FreeSurface(s);
        }
    }
    // Failures are stored as well, so a missing or unreadable path is searched for and logged once
    // per context, and later calls return null from the cache.
    c.emplace(p, result);
    return result;
}

SpritePtr Sprite::FromSVG(std::string name, std::string svg) {
    auto src = std::make_shared<Source>();
    src->kind = Source::Kind::Svg;
    src->name = std::move(name);
    src->bytes = std::move(svg);
    // Decoded once at its own size, to check the text and to learn the pixel size. Unlike Load
    // there is no cache: each successful call makes a new source id.
    SDL_Surface* s = rasteriseSvg(src->bytes, 0, 0);
    if (!s || s->w <= 0 || s->h <= 0) {
        Log::Error("sprite '{}': not a readable SVG ({})", src->name, IMG_GetError());
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    src->w = s->w;
    src->h = s->h;
    SDL_FreeSurface(s);
    src->border = parseSlice(src->bytes);
    return fromSource(std::move(src));
}

SpritePtr Sprite::RoundedRect(Vec2 size, float radius, float outline, Color outlineColor) {
    auto src = std::make_shared<Source>();
    src->kind = Source::Kind::Shape;
    src->name = "rounded-rect";
    // At least one pixel a side, because the shape function divides by these sizes. A size of 0.5
    // x 0.25 units becomes 50 x 25 pixels.
    src->w = std::max(1, static_cast<int>(std::lround(size.x * kPixelsPerUnit)));
    src->h = std::max(1, static_cast<int>(std::lround(size.y * kPixelsPerUnit)));
    const float ownW = static_cast<float>(src->w), ownH = static_cast<float>(src->h);
    const float r = std::max(0.0f, radius) * kPixelsPerUnit, o = std::max(0.0f, outline) * kPixelsPerUnit;
    const std::string stroke = colorHex(outlineColor);
    // Built for each raster size, so the corners stay round whatever the stretch.
    src->shape = [ownW, ownH, r, o, stroke](int w, int h) {
        const float sx = static_cast<float>(w) / ownW, sy = static_cast<float>(h) / ownH;
        // The smaller stretch sets the corner radius, which keeps corners circular. A 100 x 50
        // shape with radius 10 drawn at 300 x 100 has stretches 3 and 2, so the radius becomes 20.
        const float k = std::min(sx, sy);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const float rr = std::min(r * k, std::min(fw, fh) * 0.5f);
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                          std::to_string(h) + "\">";
        svg += "<rect x=\"0\" y=\"0\" width=\"" + fmtNum(fw) + "\" height=\"" + fmtNum(fh) + "\" rx=\"" + fmtNum(rr) +
               "\" fill=\"" + (o > 0 ? stroke : std::string("#ffffff")) + "\"/>";
        // The ring is not a stroke: the full rectangle is filled with the outline colour and a
        // smaller white one is laid over it, so the outline stays within the requested size.
        if (o > 0) {
            const float ow = o * k;
            // Taking the ring's width off the radius keeps the ring equally wide round the
            // corners: 20 with a ring of 4 leaves 16.
            const float ir = std::max(0.0f, rr - ow);
            svg += "<rect x=\"" + fmtNum(ow) + "\" y=\"" + fmtNum(ow) + "\" width=\"" + fmtNum(std::max(0.0f, fw - 2 * ow)) +
                   "\" height=\"" + fmtNum(std::max(0.0f, fh - 2 * ow)) + "\" rx=\"" + fmtNum(ir) +
                   "\" fill=\"#ffffff\"/>";
        }
        return svg + "</svg>";
    };
    return fromSource(std::move(src));
}


SpritePtr Sprite::WithSize(Vec2 worldSize) const {
    // Copying the whole sprite keeps its pivot and border; the Source is shared, not duplicated.
    auto s = std::make_shared<Sprite>(*this);
    s->size_ = worldSize;
    return s;
}

SpritePtr Sprite::WithPivot(Vec2 pivot) const {
    auto s = std::make_shared<Sprite>(*this);
    s->pivot_ = pivot;
    return s;
}

SpritePtr Sprite::WithBorder(Border b) const {
    auto s = std::make_shared<Sprite>(*this);
    s->border_ = b;
    return s;
}

SDL_Surface* Sprite::Rasterise(int w, int h) const {
    SDL_Surface* s = nullptr;
    switch (src_->kind) {
        case Source::Kind::Svg:
            // An exact size goes in twice, in the rewritten root tag and in the call to the
            // decoder; the tag is what unlocks the aspect.
            s = (w > 0 && h > 0) ? rasteriseSvg(resizedSvg(src_->bytes, src_->w, src_->h, w, h), w, h)
                                 : rasteriseSvg(src_->bytes, 0, 0);
            break;
        case Source::Kind::Shape:
            if (w <= 0 || h <= 0) {
                w = src_->w;
                h = src_->h;
            }
            s = rasteriseSvg(src_->shape(w, h), w, h);
            break;
        case Source::Kind::Raster: {
            SDL_RWops* rw = SDL_RWFromConstMem(src_->bytes.data(), static_cast<int>(src_->bytes.size()));
            if (rw) {
                s = IMG_Load_RW(rw, 0);
                SDL_RWclose(rw);
            }
            break;
        }
    }
    if (!s) Log::Error("sprite '{}': cannot draw at {} x {} ({})", src_->name, w, h, IMG_GetError());
    return s;
}

}  // namespace engine
