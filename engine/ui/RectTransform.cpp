/*
 * Computes where UI elements lie by composing frames from the root canvas down to the element.
 * FrameOf finds the canvas and folds ChildFrame over the path; the rectangle and corner queries
 * all start from it, and CanvasToScreen adds the last step to output pixels. No frame is stored
 * here, so each query walks the parents again and sees the current anchors and transforms.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/detail/Layout.h"

namespace engine {

namespace detail {

Frame RootFrame(const Canvas& c) {
    const Vec2 s = c.size();
    return {Affine{}, Rect(0, 0, s.x, s.y)};
}

Frame ChildFrame(const Object& o, const Frame& parent) {
    Vec2 aMin{0, 0}, aMax{1, 1}, pv{0.5f, 0.5f}, sd{0, 0};
    if (auto* rt = o.GetComponent<RectTransform>()) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        pv = rt->pivot;
        sd = rt->sizeDelta;
    }
    const Rect& P = parent.rect;
    const Vec2 lo{P.x + aMin.x * P.width, P.y + aMin.y * P.height};
    const Vec2 hi{P.x + aMax.x * P.width, P.y + aMax.y * P.height};
    // For a parent 1000 wide at x 0, anchors 0.25 to 0.75 span 500; a sizeDelta of -100 leaves
    // 400, and pivot 0.5 puts the reference point at 500.
    const Vec2 size = (hi - lo) + sd;
    const Vec2 ref{lo.x + (hi.x - lo.x) * pv.x, lo.y + (hi.y - lo.y) * pv.y};
    const Transform& t = o.transform();
    const Vec2 pos = ref + t.localPosition().xy();
    const Vec3 s = t.localScale();
    // The pivot is the origin of the element's space, so rotation and scale turn about it. Scale
    // goes into the map, not into the rectangle's size, and children inherit it through toCanvas.
    return {parent.toCanvas * Affine::TRS(pos, t.localRotation(), {s.x, s.y}),
            Rect(-pv.x * size.x, -pv.y * size.y, size.x, size.y)};
}

bool FrameOf(const Object& o, Frame& out, Canvas*& root) {
    std::vector<const Object*> chain;
    root = nullptr;
    size_t rootIndex = 0;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (auto* c = t->gameObject().GetComponent<Canvas>()) {
            // The walk goes on to the top and each canvas found replaces the last, so the
            // outermost one is the root and a nested canvas is laid out as an ordinary element.
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    if (!root) return false;
    Frame f = RootFrame(*root);
    // The chain runs from the element upward, so it is read backwards: for label, panel, canvas,
    // rootIndex is 2 and the panel is placed before the label. When the object is itself the root,
    // the loop does not run and the root frame stands.
    for (size_t i = rootIndex; i-- > 0;) f = ChildFrame(*chain[i], f);
    out = f;
    return true;
}

Affine CanvasToScreen(const Canvas& c) {
    const Canvas::Placement p = Canvas::PlaceFor(c.referenceResolution, c.scaleMode, c.matchWidthOrHeight,
                                                 Screen::width(), Screen::height());
    // The scale applies first and the offset, already in pixels, after it: at scale 2 and offset
    // 100, x 10 lands on 120.
    return Affine::Translate(p.rect.x, p.rect.y) * Affine::Scale(p.scale, p.scale);
}

}  // namespace detail

void RectTransform::setAnchoredPosition(Vec2 p) {
    const Vec3 lp = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::SetAnchor(Vec2 a) { anchorMin = anchorMax = a; }

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {0, 0};
    setAnchoredPosition({0, 0});
}

Rect RectTransform::rect() const {
    detail::Frame f;
    Canvas* root = nullptr;
    if (detail::FrameOf(gameObject(), f, root)) return f.rect;
    // Without a canvas there is no parent rectangle for the anchors to span, so sizeDelta alone
    // gives the size.
    return Rect(-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y);
}

Canvas* RectTransform::rootCanvas() const {
    detail::Frame f;
    Canvas* root = nullptr;
    detail::FrameOf(gameObject(), f, root);
    return root;
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    detail::Frame f;
    Canvas* root = nullptr;
    if (!detail::FrameOf(gameObject(), f, root)) {
        // With no canvas the corners stay in the element's own space around its pivot, with no
        // conversion to pixels.
        const Rect r = rect();
        out[0] = {r.xMin(), r.yMin()};
        out[1] = {r.xMin(), r.yMax()};
        out[2] = {r.xMax(), r.yMax()};
        out[3] = {r.xMax(), r.yMin()};
        return;
    }
    const detail::Affine m = detail::CanvasToScreen(*root) * f.toCanvas;
    const Rect& r = f.rect;
    out[0] = m.apply({r.xMin(), r.yMin()});
    out[1] = m.apply({r.xMin(), r.yMax()});
    out[2] = m.apply({r.xMax(), r.yMax()});
    out[3] = m.apply({r.xMax(), r.yMin()});
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Vec2 s[4];
    GetScreenCorners(s);
    Canvas* root = rootCanvas();
    Camera* cam = nullptr;
    if (root && root->renderMode == RenderMode::ScreenSpaceCamera)
        cam = root->worldCamera ? root->worldCamera.get() : Camera::MainOf(root->gameObject().scene());
    // Without a camera the pixel corners pass through with z 0; with one, planeDistance serves as
    // the depth.
    for (int i = 0; i < 4; ++i)
        out[i] = cam ? cam->ScreenToWorldPoint({s[i].x, s[i].y, root->planeDistance}) : Vec3{s[i].x, s[i].y, 0};
}

}  // namespace engine
