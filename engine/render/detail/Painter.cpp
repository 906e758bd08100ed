/*
 * Records the textured rectangles of one frame and sends them to an SDL renderer on request.
 * Sprites, turned sprites, text and baked tints become textures held in four caches. beginFrame
 * empties the list and sets the output size, each accepted draw appends a Copy in SDL's y-down
 * pixels, and replay sends a range of them in order. Recording first lets takeFlatBackground
 * remove hidden draws before anything is sent. Rasterising time is added up over the frame, and
 * once it passes a small budget a cached texture of another size is stretched instead.
 */
#include "engine/render/detail/Painter.h"

#include <SDL_ttf.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/detail/Fonts.h"

namespace engine::detail {
namespace {

constexpr size_t kSpriteBytes = 192u << 20, kSpriteEntries = 3000;
constexpr size_t kTextBytes = 48u << 20, kTextEntries = 2000;
constexpr size_t kTintBytes = 96u << 20, kTintEntries = 4000;
constexpr int kMaxSide = 4096;
// Rasterising time per frame before cached textures of other sizes stand in (scale animations).
constexpr double kBudgetSeconds = 0.006;

Uint8 byte(float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

Painter::Painter(SDL_Renderer* r)
    : sdl_(r), sprites_(kSpriteBytes, kSpriteEntries), turned_(kSpriteBytes / 4, kSpriteEntries), texts_(kTextBytes, kTextEntries), tints_(kTintBytes, kTintEntries) {
    SDL_RendererInfo info{};
    // A software renderer gets tints baked into textures of their own; without the flag they are
    // left to SDL's colour and alpha modulation. The flag also decides whether upload may keep
    // pixels in memory.
    if (r && SDL_GetRendererInfo(r, &info) == 0) bakeTints_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() { dropTextures(); }

// Recorded copies hold plain pointers to these textures, so none of them may be replayed after
// this. Resetting white_ makes white() build its texture anew.
void Painter::dropTextures() {
    sprites_.clear();
    turned_.clear();
    texts_.clear();
    tints_.clear();
    if (white_.texture) SDL_DestroyTexture(white_.texture);
    if (white_.pixels) SDL_FreeSurface(white_.pixels);
    white_ = {};
}

void Painter::beginFrame(int w, int h) {
    outW_ = w;
    outH_ = h;
    ++frame_;
    copies_.clear();
    frameStart_ = SDL_GetPerformanceCounter();
    rasterTicks_ = 0;
}

// Checked before work starts, so one slow picture can overrun it. At 10 million ticks per second
// the budget is 60000 ticks.
bool Painter::budgetLeft() const {
    return static_cast<double>(rasterTicks_) < kBudgetSeconds * static_cast<double>(SDL_GetPerformanceFrequency());
}

// Takes over `s` and frees it unless its pixels are kept in the result. A null surface or a
// failure gives an empty Tex, so callers can pass a decoder's result straight in.
Tex Painter::upload(SDL_Surface* s, bool keepPixels) {
    if (!s) return {};
    // One known layout, so opacity checks and tint baking read pixels directly.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != s) SDL_FreeSurface(s);
    if (!argb) {
        Log::Error("cannot convert a picture for drawing: {}", SDL_GetError());
        return {};
    }
    bool opaque = true;
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, argb);
    Tex out;
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        out = {t, argb->w, argb->h, ++nextId_, opaque, nullptr};
    } else {
        Log::Error("cannot make a texture of {} x {}: {}", argb->w, argb->h, SDL_GetError());
    }
    if (t && keepPixels && bakeTints_) out.pixels = argb;
    else SDL_FreeSurface(argb);
    return out;
}

// Multiplies the kept pixels of `base` by the tint; base.pixels must be set. On failure it returns
// `base` itself, which tells drawPart to leave the tint to SDL.
Tex Painter::tinted(const Tex& base, uint32_t rgba) {
    const TintKey key{base.id, rgba};
    if (Tex t = tints_.find(key, 0, 0, frame_)) return t;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, base.w, base.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return base;
    const uint32_t tr = rgba >> 24, tg = (rgba >> 16) & 0xff, tb = (rgba >> 8) & 0xff, ta = rgba & 0xff;
    for (int y = 0; y < base.h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(base.pixels->pixels) + static_cast<ptrdiff_t>(y) * base.pixels->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < base.w; ++x) {
            const uint32_t p = in[x];
            // Adding 127 before dividing by 255 rounds to nearest: 200 tinted by 128 is 25727 /
            // 255 = 100, and a tint of 255 leaves a value unchanged.
            const uint32_t a = ((p >> 24) * ta + 127) / 255, r = (((p >> 16) & 0xff) * tr + 127) / 255;
            const uint32_t g = (((p >> 8) & 0xff) * tg + 127) / 255, b = ((p & 0xff) * tb + 127) / 255;
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    Tex t = upload(s, false);
    if (!t) return base;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(base.texture, &mode) == 0) SDL_SetTextureScaleMode(t.texture, mode);
    return tints_.insert(key, 0, 0, t, frame_);
}

Tex Painter::sprite(const Sprite& s, int w, int h) {
    if (!s.isVector()) w = h = 0;  // pictures in pixels are uploaded once and scaled
    w = std::min(w, kMaxSide);
    h = std::min(h, kMaxSide);
    if (Tex t = sprites_.find(s.sourceId(), w, h, frame_)) return t;
    // With the budget spent, another cached size will do, since drawPart works from fractions of
    // the texture. With none cached the picture is rasterised anyway, so it is not left out.
    if (!budgetLeft())
        if (Tex t = sprites_.nearest(s.sourceId(), w, h, frame_)) return t;
    const uint64_t t0 = SDL_GetPerformanceCounter();
    Tex t = upload(s.Rasterise(w, h), true);
    rasterTicks_ += SDL_GetPerformanceCounter() - t0;
    if (!t) return {};
    return sprites_.insert(s.sourceId(), w, h, t, frame_);
}

namespace {

// A copy of `in` turned by q quarter turns counter-clockwise as seen on screen; frees `in`.
SDL_Surface* turnSurface(SDL_Surface* in, int q) {
    if (!in) return nullptr;
    SDL_Surface* src = in->format->format == SDL_PIXELFORMAT_ARGB8888 ? in : SDL_ConvertSurfaceFormat(in, SDL_PIXELFORMAT_ARGB8888, 0);
    if (src != in) SDL_FreeSurface(in);
    if (!src) return nullptr;
    const int W = src->w, H = src->h;
    const int ow = q % 2 ? H : W, oh = q % 2 ? W : H;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        for (int y = 0; y < oh; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch);
            for (int x = 0; x < ow; ++x) {
                int sx = x, sy = y;
                // Each output pixel looks up its source pixel. For a 3 x 2 picture and q = 1 the
                // output is 2 x 3 and its top-left pixel comes from (2, 0), the top-right of the
                // source: a counter-clockwise turn.
                if (q == 1) { sx = W - 1 - y; sy = x; }
                else if (q == 2) { sx = W - 1 - x; sy = H - 1 - y; }
                else if (q == 3) { sx = y; sy = H - 1 - x; }
                row[x] = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + static_cast<ptrdiff_t>(sy) * src->pitch)[sx];
            }
        }
    }
    SDL_FreeSurface(src);
    return out;
}

}  // namespace

Tex Painter::spriteTurned(const Sprite& s, int w, int h, int quarters) {
    if (!s.isVector()) w = h = 0;
    w = std::min(w, kMaxSide);
    h = std::min(h, kMaxSide);
    // Four keys per picture: source 5 turned three times gives 23. These numbers overlap plain
    // source ids, so turned pictures need a cache of their own. The size stored with the key is
    // the one before turning.
    const uint64_t key = s.sourceId() * 4 + static_cast<uint64_t>(quarters & 3);
    if (Tex t = turned_.find(key, w, h, frame_)) return t;
    if (!budgetLeft())
        if (Tex t = turned_.nearest(key, w, h, frame_)) return t;
    const uint64_t t0 = SDL_GetPerformanceCounter();
    Tex t = upload(turnSurface(s.Rasterise(w, h), quarters & 3), true);
    rasterTicks_ += SDL_GetPerformanceCounter() - t0;
    if (!t) return {};
    return turned_.insert(key, w, h, t, frame_);
}

Tex Painter::text(int face, int outline, int px, const std::string& s) {
    if (s.empty() || px <= 0) return {};
    // The font generation is part of the key, so text rendered before a font reset no longer
    // matches.
    TextKey key{face, outline, FontGeneration(), s};
    if (Tex t = texts_.find(key, px, 0, frame_)) return t;
    if (!budgetLeft())
        if (Tex t = texts_.nearest(key, px, 0, frame_)) return t;
    TTF_Font* font = FontAt(face, outline, px);
    if (!font) return {};
    const uint64_t t0 = SDL_GetPerformanceCounter();
    // Rendered in white, so multiplying by the tint gives the colour asked for and one rasterised
    // text serves every colour.
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) {
        Log::Error("cannot render text '{}': {}", s, TTF_GetError());
        return {};
    }
    Tex t = upload(surf, true);
    rasterTicks_ += SDL_GetPerformanceCounter() - t0;
    if (!t) return {};
    return texts_.insert(key, px, 0, t, frame_);
}

Tex Painter::white() {
    if (!white_.texture) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return {};
        SDL_FillRect(s, nullptr, 0xffffffffu);
        white_ = upload(s, true);
        if (white_.texture) SDL_SetTextureScaleMode(white_.texture, SDL_ScaleModeNearest);
    }
    return white_;
}

bool Painter::visible(const Rect& box, const Affine& m) const {
    const Rect r = m.applyBounds(box);
    return r.xMax() >= 0 && r.yMax() >= 0 && r.xMin() <= static_cast<float>(outW_) && r.yMin() <= static_cast<float>(outH_);
}

void Painter::drawPart(const Tex& t, const UV& uv, const Rect& dst, const Affine& m, Color c, bool snapEdges) {
    if (!t.texture || c.a <= 0) return;
    // Source texels of the visible part (texture rows run top down).
    const int sx0 = static_cast<int>(std::lround(uv.u0 * static_cast<float>(t.w)));
    const int sx1 = static_cast<int>(std::lround(uv.u1 * static_cast<float>(t.w)));
    // v runs upward and rows downward, so the top half of a 100-row texture, v from 0.5 to 1, is
    // rows 0 to 50.
    const int sy0 = static_cast<int>(std::lround((1 - uv.v1) * static_cast<float>(t.h)));
    const int sy1 = static_cast<int>(std::lround((1 - uv.v0) * static_cast<float>(t.h)));
    if (sx1 <= sx0 || sy1 <= sy0) return;
    const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    const float lx0 = dst.xMin(), lx1 = dst.xMax(), ly0 = dst.yMin(), ly1 = dst.yMax();
    if (lx1 <= lx0 || ly1 <= ly0) return;

    // m = T * R(theta) * S(sx, sy): SDL draws scaled rectangles rotated about a point, flipped.
    float sx = m.scaleX();
    if (sx == 0) return;
    float theta = std::atan2(m.b, m.a);
    // The determinant carries the sign of a mirror, so sy is negative for a mirrored map. The
    // split holds for maps without shear.
    float sy = m.det() / sx;
    if (sy == 0 || !std::isfinite(sy)) return;
    // A pure mirror in x arrives as theta = pi, sx = 1, sy = -1 and becomes theta = 0, sx = -1, sy
    // = 1.
    if (sy < 0 && std::fabs(theta) > 1.5707964f) {
        // A mirror in x reads better as a flip than as a half turn with a flip in y.
        theta += theta > 0 ? -kPi : kPi;
        sx = -sx;
        sy = -sy;
    }
    const bool flipX = sx < 0, flipY = sy < 0;
    float X0 = lx0 * sx, X1 = lx1 * sx, Y0 = ly0 * sy, Y1 = ly1 * sy;
    if (flipX) std::swap(X0, X1);
    if (flipY) std::swap(Y0, Y1);
    const float px = m.tx, py = static_cast<float>(outH_) - m.ty;  // pivot in SDL pixels (y down)

    Tex use = t;
    Uint8 cr = byte(c.r), cg = byte(c.g), cb = byte(c.b), ca = byte(c.a);
    const SDL_Color tint{cr, cg, cb, ca};
    if (bakeTints_ && t.pixels && (cr & cg & cb & ca) != 0xff) {
        use = tinted(t, (uint32_t{cr} << 24) | (uint32_t{cg} << 16) | (uint32_t{cb} << 8) | ca);
        // The tint is now in the pixels, and SDL would apply it a second time. If baking failed
        // the texture is unchanged and the channels keep the tint.
        if (use.texture != t.texture) cr = cg = cb = ca = 0xff;
    }
    Copy& out = copies_.emplace_back();
    out.texture = use.texture;
    out.id = use.id;
    // The untinted texture's id and the asked colour are kept beside the real ones, so
    // takeFlatBackground can still recognise a baked fill as tinted white.
    out.source = t.id;
    out.tint = tint;
    out.src = src;
    out.r = cr;
    out.g = cg;
    out.b = cb;
    out.a = ca;
    // Opaque pictures are copied, not blended: several times faster in software.
    out.blend = use.opaque && ca == 0xff ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const float deg = theta * 180.0f / kPi;
    if (std::fabs(deg) < 0.01f && !flipX && !flipY) {
        // Snapped to whole pixels; a texture drawn at its own size stays an unscaled copy.
        const float fx = px + X0, fy = py - Y1, fw = X1 - X0, fh = Y1 - Y0;
        SDL_Rect& d = out.dst;
        d.x = static_cast<int>(std::lround(fx));
        d.y = static_cast<int>(std::lround(fy));
        // Both edges are rounded, so pictures laid edge to edge (board cells) never leave seams;
        // a picture rasterised at its drawn size is then a plain copy or off by one pixel.
        (void)snapEdges;
        d.w = static_cast<int>(std::lround(fx + fw)) - d.x;
        d.h = static_cast<int>(std::lround(fy + fh)) - d.y;
        // A rectangle rounded to nothing takes back the entry just added; `out` must not be used
        // after that.
        if (d.w <= 0 || d.h <= 0) copies_.pop_back();
        return;
    }
    out.turned = true;
    out.dstF = SDL_FRect{px + X0, py - Y1, X1 - X0, Y1 - Y0};
    // The pivot relative to the rectangle's top-left corner: adding it to dstF's position gives
    // back (px, py).
    out.center = SDL_FPoint{-X0, Y1};
    // SDL turns clockwise for positive angles, while theta is counter-clockwise.
    out.degrees = -deg;
    out.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
}

std::optional<SDL_Color> Painter::takeFlatBackground() {
    if (!white_.texture) return std::nullopt;
    // Searched from the last draw back, since an opaque fill over the whole output hides all that
    // was drawn before it.
    for (size_t i = copies_.size(); i-- > 0;) {
        const Copy& c = copies_[i];
        // The white texture tinted and copied unblended is exactly its tint, as a clear is.
        if (c.source != white_.id || c.tint.a != 0xff || c.turned || c.blend != SDL_BLENDMODE_NONE || c.dst.x > 0 || c.dst.y > 0 ||
            c.dst.x + c.dst.w < outW_ || c.dst.y + c.dst.h < outH_)
            continue;
        const SDL_Color colour = c.tint;
        // Removes the fill and what lies under it: with i = 2 of 5 copies, the last two remain.
        // The colour was copied first because `c` refers into this list.
        copies_.erase(copies_.begin(), copies_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return colour;
    }
    return std::nullopt;
}

void Painter::replay(size_t from, size_t to) const {
    for (size_t i = from; i < to && i < copies_.size(); ++i) send(copies_[i]);
}

// Colour, alpha and blend mode belong to the texture, not to the call, so they are set before each
// copy: the same texture may occur with different tints.
void Painter::send(const Copy& c) const {
    SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(c.texture, c.a);
    SDL_SetTextureBlendMode(c.texture, c.blend);
    if (c.turned)
        SDL_RenderCopyExF(sdl_, c.texture, &c.src, &c.dstF, c.degrees, &c.center, static_cast<SDL_RendererFlip>(c.flip));
    else
        SDL_RenderCopy(sdl_, c.texture, &c.src, &c.dst);
}

SDL_Rect Painter::bounds(const Copy& c) {
    if (!c.turned) return c.dst;
    // Turned about `center`: every point lies within the rectangle's half-diagonal of it.
    const float cx = c.dstF.x + c.center.x, cy = c.dstF.y + c.center.y;
    // Distance from the pivot to the farthest corner: a 30 x 40 rectangle turned about its own
    // corner gives 50.
    const float r = std::hypot(std::max(c.center.x, c.dstF.w - c.center.x), std::max(c.center.y, c.dstF.h - c.center.y));
    const int x0 = static_cast<int>(std::floor(cx - r)) - 1, y0 = static_cast<int>(std::floor(cy - r)) - 1;
    const int x1 = static_cast<int>(std::ceil(cx + r)) + 1, y1 = static_cast<int>(std::ceil(cy + r)) + 1;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::detail
