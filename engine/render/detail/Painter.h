#pragma once
// The drawing back end of one Renderer: textures of sprites and text cached by pixel size, and one
// primitive that draws part of a texture into a local rectangle placed by an affine map. A frame's
// draws are recorded as plain copies first and sent to SDL by `replay`, so the renderer can tell a
// frame that would look like the last one (the same copies) and skip drawing it.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/detail/Affine.h"

namespace engine::detail {

// Part of a picture, u right and v up, 0..1.
struct UV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct Tex {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t id = 0;                // unique per texture made, never reused
    bool opaque = false;            // every pixel fully opaque: drawn without blending
    SDL_Surface* pixels = nullptr;  // software renderers: the pixels, to bake tints from
    explicit operator bool() const { return texture != nullptr; }
};

// Textures by family (a picture, a string in a style) and pixel size, least recently used evicted
// once the bytes or the count pass their bounds.
template <typename Key, typename Hash>
class RasterCache {
public:
    RasterCache(size_t maxBytes, size_t maxEntries) : maxBytes_(maxBytes), maxEntries_(maxEntries) {}
    ~RasterCache() { clear(); }
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // Exact size; a null Tex when absent.
    Tex find(const Key& k, int kw, int kh, uint64_t frame) {
        auto it = map_.find(k);
        if (it == map_.end()) return {};
        for (auto& e : it->second)
            if (e.kw == kw && e.kh == kh) {
                e.lastUsed = frame;
                return e.tex;
            }
        return {};
    }
    // The cached size closest to kw x kh (any), for frames that ran out of rasterising time.
    Tex nearest(const Key& k, int kw, int kh, uint64_t frame) {
        auto it = map_.find(k);
        if (it == map_.end() || it->second.empty()) return {};
        Entry* best = nullptr;
        long bestD = 0;
        for (auto& e : it->second) {
            const long d = std::labs(static_cast<long>(e.kw) - kw) + std::labs(static_cast<long>(e.kh) - kh);
            if (!best || d < bestD) {
                best = &e;
                bestD = d;
            }
        }
        best->lastUsed = frame;
        return best->tex;
    }
    Tex insert(const Key& k, int kw, int kh, Tex t, uint64_t frame) {
        const size_t bytes = static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * (t.pixels ? 8u : 4u);
        map_[k].push_back({kw, kh, t, frame, bytes});
        bytes_ += bytes;
        ++count_;
        if (bytes_ > maxBytes_ || count_ > maxEntries_) trim(frame);
        return t;
    }
    void clear() {
        for (auto& [k, v] : map_)
            for (auto& e : v) release(e.tex);
        map_.clear();
        bytes_ = count_ = 0;
    }
    size_t bytes() const { return bytes_; }
    size_t count() const { return count_; }

private:
    struct Entry {
        int kw, kh;
        Tex tex;
        uint64_t lastUsed;
        size_t bytes;
    };
    static void release(Tex& t) {
        SDL_DestroyTexture(t.texture);
        if (t.pixels) SDL_FreeSurface(t.pixels);
    }
    void trim(uint64_t frame) {
        // Down to three quarters of the bounds, so trimming is rare; this frame's textures stay.
        std::vector<std::pair<uint64_t, size_t>> ages;  // last use, bytes
        for (auto& [k, v] : map_)
            for (auto& e : v)
                if (e.lastUsed < frame) ages.emplace_back(e.lastUsed, e.bytes);
        std::sort(ages.begin(), ages.end());
        const size_t targetBytes = maxBytes_ / 4 * 3, targetCount = maxEntries_ / 4 * 3;
        size_t b = bytes_, n = count_;
        uint64_t cutoff = 0;
        bool any = false;
        for (auto& [age, bytes] : ages) {
            if (b <= targetBytes && n <= targetCount) break;
            b -= bytes;
            --n;
            cutoff = age;
            any = true;
        }
        if (!any) return;
        for (auto it = map_.begin(); it != map_.end();) {
            auto& v = it->second;
            for (size_t j = 0; j < v.size();) {
                if (v[j].lastUsed <= cutoff) {
                    release(v[j].tex);
                    bytes_ -= v[j].bytes;
                    --count_;
                    v[j] = v.back();
                    v.pop_back();
                } else {
                    ++j;
                }
            }
            it = v.empty() ? map_.erase(it) : std::next(it);
        }
    }
    std::unordered_map<Key, std::vector<Entry>, Hash> map_;
    size_t maxBytes_, maxEntries_;
    size_t bytes_ = 0, count_ = 0;
};

struct TextKey {
    int face = 0, outline = 0;
    uint64_t generation = 0;
    std::string text;
    bool operator==(const TextKey&) const = default;
};
struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
        return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.face) * 0x9e3779b97f4a7c15ull) ^
               (static_cast<size_t>(k.outline) << 7) ^ (static_cast<size_t>(k.generation) << 17);
    }
};

struct TintKey {
    uint64_t base = 0;
    uint32_t rgba = 0;
    bool operator==(const TintKey&) const = default;
};
struct TintKeyHash {
    size_t operator()(const TintKey& k) const { return std::hash<uint64_t>()(k.base * 0x9e3779b97f4a7c15ull ^ k.rgba); }
};

// One texture copy as SDL is asked for it: the texture (by its never-reused id), the source texels,
// the destination (whole pixels when axis-aligned, else a turned rectangle), tint and blending.
struct Copy {
    SDL_Texture* texture = nullptr;
    uint64_t id = 0;
    SDL_Rect src{};
    SDL_Rect dst{};  // axis-aligned copies
    SDL_FRect dstF{};  // turned or flipped copies (`turned`)
    SDL_FPoint center{};
    double degrees = 0;
    int flip = 0;
    bool turned = false;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    uint64_t source = 0;  // the untinted texture (where a tint was baked into `id`)
    SDL_Color tint{255, 255, 255, 255};  // the tint asked for, baked or not
    bool operator==(const Copy& o) const {
        auto sameRect = [](const SDL_Rect& x, const SDL_Rect& y) { return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h; };
        auto sameFRect = [](const SDL_FRect& x, const SDL_FRect& y) { return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h; };
        return id == o.id && sameRect(src, o.src) && turned == o.turned &&
               (turned ? sameFRect(dstF, o.dstF) && center.x == o.center.x && center.y == o.center.y &&
                             degrees == o.degrees && flip == o.flip
                       : sameRect(dst, o.dst)) &&
               r == o.r && g == o.g && b == o.b && a == o.a && blend == o.blend;
    }
};

class Painter {
public:
    explicit Painter(SDL_Renderer* r);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    // Starts a frame: the output size, a fresh rasterising budget.
    void beginFrame(int outW, int outH);
    int outW() const { return outW_; }
    int outH() const { return outH_; }

    // The sprite as a texture of w x h pixels (raster pictures: their own size). When this frame
    // has used its rasterising time, a cached texture of another size may stand in.
    Tex sprite(const Sprite& s, int w, int h);
    // The same picture turned by `quarters` quarter turns counter-clockwise (1..3), rasterised at
    // w x h before the turn: a frame piece on a side of the board is then a plain pixel-snapped
    // copy, not a rotated draw whose edges fall between pixels.
    Tex spriteTurned(const Sprite& s, int w, int h, int quarters);
    // A run of text rendered white (tint it) at px pixels; a null Tex for empty text or no font.
    Tex text(int face, int outline, int px, const std::string& s);
    // A white pixel, for plain rectangles.
    Tex white();

    // Draws the part `uv` of the texture onto the part `uv` of the local rectangle `box`, placed by
    // `m` (local -> output pixels, y up), tinted by `c`: a picture cropped, not squeezed.
    void draw(const Tex& t, const UV& uv, const Rect& box, const Affine& m, Color c) {
        drawPart(t, uv, Rect(box.x + uv.u0 * box.width, box.y + uv.v0 * box.height, (uv.u1 - uv.u0) * box.width,
                             (uv.v1 - uv.v0) * box.height),
                 m, c, false);
    }
    // Draws the part `uv` of the texture onto the local rectangle `dst`. Axis-aligned draws round
    // both edges to whole pixels, so pieces laid edge to edge leave no seams (`snapEdges` is kept
    // for callers; every draw snaps).
    void drawPart(const Tex& t, const UV& uv, const Rect& dst, const Affine& m, Color c, bool snapEdges);
    // Whether a local rectangle placed by m can touch the output at all.
    bool visible(const Rect& box, const Affine& m) const;

    // The copies recorded since beginFrame, in drawing order.
    const std::vector<Copy>& copies() const { return copies_; }
    // Drops the copies that the last opaque flat fill of the whole output hides, that fill included:
    // its colour, when there is one, is what the frame is to be cleared to instead.
    std::optional<SDL_Color> takeFlatBackground();
    // Sends the recorded copies [from, to) to SDL; `send` one of them.
    void replay(size_t from, size_t to) const;
    void send(const Copy& c) const;
    // The output pixels a copy can touch (a turned one: its whole bounding box).
    static SDL_Rect bounds(const Copy& c);

    void dropTextures();
    size_t textureBytes() const { return sprites_.bytes() + turned_.bytes() + texts_.bytes() + tints_.bytes(); }

private:
    Tex upload(SDL_Surface* s, bool keepPixels);
    Tex tinted(const Tex& base, uint32_t rgba);
    bool budgetLeft() const;

    SDL_Renderer* sdl_;
    // Software renderers blend tinted copies several times slower than plain ones, so tints are
    // baked into textures of their own there; other renderers tint as they draw.
    bool bakeTints_ = false;
    uint64_t nextId_ = 0;
    int outW_ = 0, outH_ = 0;
    uint64_t frame_ = 0;
    uint64_t frameStart_ = 0, rasterTicks_ = 0;
    RasterCache<uint64_t, std::hash<uint64_t>> sprites_;
    RasterCache<uint64_t, std::hash<uint64_t>> turned_;  // by source id * 4 + quarters
    RasterCache<TextKey, TextKeyHash> texts_;
    RasterCache<TintKey, TintKeyHash> tints_;
    Tex white_{};
    std::vector<Copy> copies_;  // keeps its capacity: recording allocates nothing once warm
};

}  // namespace engine::detail
