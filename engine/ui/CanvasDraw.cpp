/*
 * Draws canvases and answers pointer queries through the same tree walk and the same transforms,
 * so what is hit matches what is painted. A graphic's frame maps its local space to canvas units
 * and CanvasToScreen maps those to pixels; drawing applies the product, hit tests apply its
 * inverse. Raycasts gather hits in paint order across all root canvases, then reverse them to put
 * the topmost first.
 */
#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/detail/Painter.h"
#include "engine/render/detail/Passes.h"
#include "engine/render/detail/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/detail/Layout.h"

namespace engine {

namespace detail {

// A null worldCamera matches whichever camera is passed in. With no camera at all the answer is
// false, so canvasesInDrawOrder then sorts a camera-mode canvas among the overlays.
bool InCameraPass(const Canvas& c, const Camera* cam) {
    return cam && c.renderMode == RenderMode::ScreenSpaceCamera && (!c.worldCamera || c.worldCamera.get() == cam);
}

namespace {

// Walks a canvas in draw order: parents before children, earlier siblings first.
template <typename F>
void walk(const Object& o, const Frame& f, F&& visit) {
    // A disabled graphic hides only itself and its children are still walked, while an inactive
    // child object cuts off its whole branch.
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isAlive() && g->enabled()) visit(*g, f);
    for (auto& ch : o.children())
        if (ch->activeSelf()) walk(*ch, ChildFrame(*ch, f), visit);
}

// Root canvases of the scene in the order they are drawn: those inside the camera pass (by
// sorting order, then depth), then the overlays (by sorting order).
std::vector<Canvas*> canvasesInDrawOrder(const Scene& scene) {
    const Camera* cam = Camera::MainOf(scene);
    std::vector<Canvas*> inCamera, overlay;
    for (Canvas* c : Registry<Canvas>::Of(scene).items()) {
        // Nested canvases are left out because the walk from their root already reaches their
        // graphics.
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        (InCameraPass(*c, cam) ? inCamera : overlay).push_back(c);
    }
    auto bySerial = [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial() < b->serial();
    };
    // Within one camera all camera-mode canvases stand at depth camera z + planeDistance.
    std::sort(inCamera.begin(), inCamera.end(), [&](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // The farther canvas comes first, so at equal sorting order one at distance 50 covers one
        // at 100. The serial settles remaining ties, since std::sort alone doesn't keep equal
        // items in order.
        if (a->planeDistance != b->planeDistance) return a->planeDistance > b->planeDistance;
        return a->serial() < b->serial();
    });
    std::sort(overlay.begin(), overlay.end(), bySerial);
    inCamera.insert(inCamera.end(), overlay.begin(), overlay.end());
    return inCamera;
}

}  // namespace

void DrawCanvas(Painter& p, Canvas& canvas) {
    const Affine toScreen = CanvasToScreen(canvas);
    walk(canvas.gameObject(), RootFrame(canvas),
         [&](Graphic& g, const Frame& f) { g.Paint(p, toScreen * f.toCanvas, f.rect); });
}

}  // namespace detail

namespace UI {

std::vector<Object*> RaycastAll(const Scene& scene, Vec2 screen) {
    std::vector<Object*> hits;
    for (Canvas* c : detail::canvasesInDrawOrder(scene)) {
        const detail::Affine toScreen = detail::CanvasToScreen(*c);
        detail::walk(c->gameObject(), detail::RootFrame(*c), [&](Graphic& g, const detail::Frame& f) {
            if (!g.raycastTarget) return;
            detail::Affine inv;
            // A transform that can't be inverted, such as one scaled to zero, covers no area to
            // hit.
            if (!(toScreen * f.toCanvas).inverse(inv)) return;
            if (f.rect.Contains(inv.apply(screen))) hits.push_back(&g.gameObject());
        });
    }
    std::reverse(hits.begin(), hits.end());
    // An object with two raycast graphics is listed once, where it is topmost.
    std::vector<Object*> out;
    for (Object* o : hits)
        if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    return out;
}

std::vector<Object*> RaycastAll(Vec2 screen) {
    return Scene::Current() ? RaycastAll(*Scene::Current(), screen) : std::vector<Object*>{};
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vec2 screen, Vec2& local) {
    detail::Frame f;
    Canvas* root = nullptr;
    // Both failure paths return before local is written, so callers must check the result before
    // using it.
    if (!detail::FrameOf(rt.gameObject(), f, root)) return false;
    detail::Affine inv;
    if (!(detail::CanvasToScreen(*root) * f.toCanvas).inverse(inv)) return false;
    local = inv.apply(screen);
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rt, Vec2 screen) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rt, screen, local) && rt.rect().Contains(local);
}

Vec2 ScreenToCanvas(const Canvas& c, Vec2 screen) {
    detail::Affine inv;
    // If the canvas transform has no inverse, the screen point comes back unchanged.
    return detail::CanvasToScreen(c).inverse(inv) ? inv.apply(screen) : screen;
}

}  // namespace UI
}  // namespace engine
