#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldGraphic.h"
#include "engine/render/detail/Fonts.h"
#include "engine/render/detail/Painter.h"
#include "engine/render/detail/Passes.h"
#include "engine/render/detail/Registry.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// What a frame is drawn on: the target texture when one is set (SDL's output size is always the
// window's), else the renderer's output.
int OutputSize(SDL_Renderer* sdl, int* w, int* h) {
    if (SDL_Texture* target = SDL_GetRenderTarget(sdl)) return SDL_QueryTexture(target, nullptr, nullptr, w, h);
    return SDL_GetRendererOutputSize(sdl, w, h);
}
}  // namespace

struct Renderer::Impl {
    SDL_Renderer* sdl = nullptr;
    SDL_Surface* surface = nullptr;  // the off-screen target, owned with its renderer
    std::unique_ptr<detail::Painter> painter;
    int w = 0, h = 0;
    int viewW = 0, viewH = 0;  // the output size the viewport was last sent for

    struct Item {
        int order;
        float z;
        uint64_t serial;
        WorldGraphic* graphic;
        Canvas* canvas;
    };
    std::vector<Item> items;
    std::vector<Canvas*> overlays;

    // What the frame drawn last looked like: its background, its target and size, its copies.
    SDL_Color background{};  // of the frame being recorded
    SDL_Color drawn_bg{};
    SDL_Texture* target = nullptr;
    int drawnW = 0, drawnH = 0;
    std::vector<detail::Copy> drawn;
    bool anyDrawn = false;

    // The still layers: the background and the copies of a frame that stay as they were, composed
    // once into a texture of the output's size while the others change (a pulse over a still
    // page). Windowed frames only.
    SDL_Texture* layer = nullptr;
    int layerW = 0, layerH = 0;
    SDL_Color layerBg{};
    std::vector<detail::Copy> layerCopies;
    std::vector<uint32_t> layerIdx;             // where layerCopies stood in their frame's list
    std::vector<uint32_t> layerPick, restPick;  // this frame's copies in the layer, and the rest
    std::vector<uint32_t> lastPick;             // the last frame's layerPick
    std::vector<SDL_Rect> restRects, dirtyRects;
    bool layerFailed = false;
    bool exactClip = false;  // drawing under a clip rectangle gives the unclipped pixels inside it

    ~Impl() {
        if (layer) SDL_DestroyTexture(layer);
    }
    void record(Scene& scene);
    void draw(bool useLayer);
    bool sameAsDrawn() const;
    bool layerMatches() const;
    bool composeLayer();
    bool patchLayer();
    void composeAt(const SDL_Rect& area);
    void pickLayer();
    void dropLayer();
};

namespace {
// Still copies enough for a layer to be worth composing (a texture of the output's size is drawn
// in their place).
constexpr size_t kMinLayerCopies = 12;

bool same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : impl_(std::make_unique<Impl>()) {
    detail::InitLibraries();
    impl_->sdl = sdl;
    impl_->painter = std::make_unique<detail::Painter>(sdl);
    SDL_RendererInfo info{};
    impl_->exactClip = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    if (sdl && SDL_GetRendererOutputSize(sdl, &impl_->w, &impl_->h) != 0) impl_->w = impl_->h = 0;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::Error("off-screen target of {} x {} pixels: both sides must be positive", w, h);
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error("off-screen target of {} x {}: {}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error("software renderer for {} x {}: {}", w, h, SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    auto out = std::make_unique<Renderer>(r);
    out->impl_->surface = s;
    return out;
}

Renderer::~Renderer() {
    impl_->painter.reset();  // textures go before their renderer
    impl_->dropLayer();
    if (impl_->surface) {
        SDL_DestroyRenderer(impl_->sdl);
        SDL_FreeSurface(impl_->surface);
    }
}

SDL_Renderer* Renderer::sdl() const { return impl_->sdl; }
int Renderer::width() const { return impl_->w; }
int Renderer::height() const { return impl_->h; }

void Renderer::OnTargetsReset() {
    impl_->painter->dropTextures();
    impl_->dropLayer();
    impl_->anyDrawn = false;
}

void Renderer::Impl::record(Scene& scene) {
    Impl& I = *this;
    Scene::Use use(scene);  // the screen size and the sprites are the drawn scene's
    detail::Painter& p = *I.painter;
    if (OutputSize(I.sdl, &I.w, &I.h) != 0 || I.w <= 0 || I.h <= 0) I.w = I.h = 0;
    p.beginFrame(I.w, I.h);
    if (I.w <= 0) return;
    // The frame always covers the whole output. SDL's idea of the viewport can be right while the
    // drawing API still has the one of an older drawable size (a window made hidden at one size and
    // shown fullscreen at another, a change of mode): on a new output size the viewport is set
    // through a different rectangle, so it is sent to the API again, and to the whole output.
    SDL_Rect vp{};
    SDL_RenderGetViewport(I.sdl, &vp);
    if (I.w != I.viewW || I.h != I.viewH || vp.x != 0 || vp.y != 0 || vp.w != I.w || vp.h != I.h) {
        const SDL_Rect other{0, 0, 1, 1};
        SDL_RenderSetViewport(I.sdl, &other);
        SDL_RenderSetViewport(I.sdl, nullptr);
        I.viewW = I.w;
        I.viewH = I.h;
    }
    Screen::SetSize(I.w, I.h);

    Camera* cam = Camera::MainOf(scene);
    const Color bg = cam ? cam->backgroundColor : Color::black();
    auto byte = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    I.background = SDL_Color{byte(bg.r), byte(bg.g), byte(bg.b), byte(bg.a)};

    // The camera pass: world graphics and camera-mode canvases in one order.
    I.items.clear();
    I.overlays.clear();
    if (cam) {
        for (WorldGraphic* g : detail::Registry<WorldGraphic>::Of(scene).items())
            if (g->isActiveAndEnabled())
                I.items.push_back({g->sortingOrder, g->transform().position().z, g->serial(), g, nullptr});
    }
    for (Canvas* c : detail::Registry<Canvas>::Of(scene).items()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (detail::InCameraPass(*c, cam))
            I.items.push_back({c->sortingOrder, cam->transform().position().z + c->planeDistance, c->serial(), nullptr, c});
        else
            I.overlays.push_back(c);
    }
    std::sort(I.items.begin(), I.items.end(), [](const Impl::Item& a, const Impl::Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.serial < b.serial;
    });
    if (cam) {
        const detail::Affine proj = detail::CameraProjection(*cam, I.w, I.h);
        for (auto& it : I.items) {
            if (it.graphic) it.graphic->Paint(p, proj);
            else detail::DrawCanvas(p, *it.canvas);
        }
    }

    // Overlay canvases over everything, by their sorting order.
    std::sort(I.overlays.begin(), I.overlays.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial() < b->serial();
    });
    for (Canvas* c : I.overlays) detail::DrawCanvas(p, *c);
    // A flat fill of the whole output (a sky) is a clear, not a full-screen blend.
    if (auto flat = p.takeFlatBackground()) I.background = *flat;
}

bool Renderer::Impl::sameAsDrawn() const {
    return anyDrawn && w == drawnW && h == drawnH && target == SDL_GetRenderTarget(sdl) && same(background, drawn_bg) &&
           painter->copies() == drawn;
}

bool Renderer::Impl::layerMatches() const {
    if (!layer || layerCopies.size() != layerPick.size() || layerW != w || layerH != h || !same(layerBg, background))
        return false;
    const auto& c = painter->copies();
    for (size_t i = 0; i < layerPick.size(); ++i)
        if (!(c[layerPick[i]] == layerCopies[i])) return false;
    return true;
}

void Renderer::Impl::dropLayer() {
    if (layer) SDL_DestroyTexture(layer);
    layer = nullptr;
    layerCopies.clear();
    layerIdx.clear();
}

bool Renderer::Impl::composeLayer() {
    if (!layer || layerW != w || layerH != h) {
        dropLayer();
        layer = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!layer) {
            Log::Warning("no texture to keep still layers in ({}); drawing every copy", SDL_GetError());
            layerFailed = true;
            return false;
        }
        layerW = w;
        layerH = h;
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(layer, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(sdl, layer) != 0) {
        dropLayer();
        layerFailed = true;
        return false;
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, background.r, background.g, background.b, background.a);
    SDL_RenderClear(sdl);
    const auto& c = painter->copies();
    layerCopies.clear();
    for (uint32_t i : layerPick) {
        painter->send(c[i]);
        layerCopies.push_back(c[i]);
    }
    layerIdx = layerPick;
    SDL_SetRenderTarget(sdl, nullptr);
    layerBg = background;
    return true;
}

// Brings the layer to this frame's still copies when only a few differ from the ones it holds (a
// counter's new digit): outside the rectangles of the copies that differ, the two sets compose to
// the same picture, so only those rectangles are composed again, under a clip. Only where a clip
// leaves the pixels inside it as an unclipped draw makes them (a GPU's scissor; a software
// renderer's scaled blit shifts its sampling under one).
bool Renderer::Impl::patchLayer() {
    if (!exactClip || !layer || layerW != w || layerH != h || !same(layerBg, background)) return false;
    const auto& c = painter->copies();
    dirtyRects.clear();
    long area = 0;
    auto dirty = [&](const detail::Copy& copy) {
        SDL_Rect r = detail::Painter::bounds(copy);
        const SDL_Rect out{0, 0, w, h};
        if (!SDL_IntersectRect(&r, &out, &r)) return;
        dirtyRects.push_back(r);
        area += static_cast<long>(r.w) * r.h;
    };
    // Copies pair up by their place in the frame's list (both lists run in drawing order).
    for (size_t a = 0, b = 0; a < layerIdx.size() || b < layerPick.size();) {
        if (b == layerPick.size() || (a < layerIdx.size() && layerIdx[a] < layerPick[b])) {
            dirty(layerCopies[a++]);
        } else if (a == layerIdx.size() || layerPick[b] < layerIdx[a]) {
            dirty(c[layerPick[b++]]);
        } else {
            if (!(layerCopies[a] == c[layerPick[b]])) {
                dirty(layerCopies[a]);
                dirty(c[layerPick[b]]);
            }
            ++a;
            ++b;
        }
    }
    // Past a quarter of the output, composing the layer whole costs about as much.
    if (area > static_cast<long>(w) * h / 4) return false;
    if (!dirtyRects.empty()) {
        if (SDL_SetRenderTarget(sdl, layer) != 0) return false;
        for (const SDL_Rect& r : dirtyRects) composeAt(r);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderTarget(sdl, nullptr);
    }
    layerCopies.clear();
    for (uint32_t i : layerPick) layerCopies.push_back(c[i]);
    return true;
}

// The layer's still copies again within `area` of it (the layer is the target).
void Renderer::Impl::composeAt(const SDL_Rect& area) {
    const auto& c = painter->copies();
    SDL_RenderSetClipRect(sdl, &area);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, background.r, background.g, background.b, background.a);
    SDL_RenderFillRect(sdl, &area);
    for (uint32_t i : layerPick) {
        const SDL_Rect r = detail::Painter::bounds(c[i]);
        if (SDL_HasIntersection(&r, &area)) painter->send(c[i]);
    }
}

// Splits this frame's copies into the still ones (the layer) and the rest. What changed since
// the frame drawn last: with as many copies as then, each copy that differs from the one in its
// place; else the run between the longest common start and the longest common end. A still copy
// goes into the layer unless it overlaps a copy of the rest drawn before it (then it is drawn over
// that, as it was): the picture is the same.
void Renderer::Impl::pickLayer() {
    const auto& c = painter->copies();
    layerPick.clear();
    restPick.clear();
    if (!anyDrawn || w != drawnW || h != drawnH || !same(background, drawn_bg)) {
        for (uint32_t i = 0; i < c.size(); ++i) restPick.push_back(i);
        return;
    }
    const size_t n = c.size(), N = drawn.size();
    size_t start = 0;
    while (start < n && start < N && c[start] == drawn[start]) ++start;
    size_t end = 0;
    while (end < n - start && end < N - start && c[n - 1 - end] == drawn[N - 1 - end]) ++end;
    restRects.clear();
    auto underRest = [this](const SDL_Rect& r) {
        return std::any_of(restRects.begin(), restRects.end(), [&r](const SDL_Rect& q) { return SDL_HasIntersection(&r, &q); });
    };
    for (uint32_t i = 0; i < n; ++i) {
        const SDL_Rect r = detail::Painter::bounds(c[i]);
        const bool changed = i >= start && i < n - end && (n != N || !(c[i] == drawn[i]));
        if (changed || underRest(r)) {
            restPick.push_back(i);
            restRects.push_back(r);
        } else {
            layerPick.push_back(i);
        }
    }
}

void Renderer::Impl::draw(bool useLayer) {
    const auto& c = painter->copies();
    bool layered = false;
    if (useLayer && !layerFailed && !SDL_GetRenderTarget(sdl)) {
        pickLayer();
        // A new layer only for a split that held for two frames (not for one that moves on).
        const bool steady = layerPick == lastPick;
        lastPick = layerPick;
        layered = layerPick.size() >= kMinLayerCopies && (layerMatches() || patchLayer() || (steady && composeLayer()));
        if (layered) layerIdx = layerPick;
    }
    if (layered) {
        SDL_RenderCopy(sdl, layer, nullptr, nullptr);
        for (uint32_t i : restPick) painter->send(c[i]);
    } else {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, background.r, background.g, background.b, background.a);
        SDL_RenderClear(sdl);
        painter->replay(0, c.size());
    }
    drawn = c;  // reuses its capacity
    drawn_bg = background;
    drawnW = w;
    drawnH = h;
    target = SDL_GetRenderTarget(sdl);
    anyDrawn = true;
}

void Renderer::Render(Scene& scene) {
    if (!impl_->sdl) return;
    impl_->record(scene);
    if (impl_->w > 0) impl_->draw(false);
}

bool Renderer::RenderChanged(Scene& scene, bool force) {
    Impl& I = *impl_;
    if (!I.sdl) return false;
    I.record(scene);
    if (I.w <= 0 || (!force && I.sameAsDrawn())) return false;
    I.draw(true);
    return true;
}

void Renderer::Present() {
    if (!impl_->surface && impl_->sdl) SDL_RenderPresent(impl_->sdl);
}

bool Renderer::SavePNG(const std::string& path) {
    Impl& I = *impl_;
    int w = 0, h = 0;
    if (!I.sdl || SDL_GetRendererOutputSize(I.sdl, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error("screenshot {}: no frame to save", path);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = s && SDL_RenderReadPixels(I.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) Log::Error("screenshot {}: cannot read the frame: {}", path, SDL_GetError());
    if (ok) {
        // Closed here and checked: a full disk shows only when the buffered bytes go out.
        SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
        const bool written = out && IMG_SavePNG_RW(s, out, 0) == 0;
        const bool closed = out && SDL_RWclose(out) == 0;
        if (!written || !closed) {
            Log::Error("screenshot {}: {}", path, out ? IMG_GetError() : SDL_GetError());
            ok = false;
        }
    }
    if (s) SDL_FreeSurface(s);
    return ok;
}

Color Renderer::ReadPixel(int x, int y) const {
    Impl& I = *impl_;
    if (!I.sdl || x < 0 || y < 0 || x >= I.w || y >= I.h) return Color::clear();
    SDL_Rect r{x, I.h - 1 - y, 1, 1};
    Uint32 px = 0;
    if (SDL_RenderReadPixels(I.sdl, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return Color::clear();
    return Color::FromBytes(static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff),
                            static_cast<int>(px & 0xff), static_cast<int>(px >> 24));
}

size_t Renderer::textureBytes() const { return impl_->painter->textureBytes(); }

}  // namespace engine
