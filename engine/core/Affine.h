#pragma once
// The one 2D composition of the scene graph. A transform places its local plane in its parent's
// by scale, then rotation about z (degrees, counter-clockwise), then translation; a chain of
// transforms is the product of those maps. Object transforms (TransformPoint, position), physics
// (collider shapes relative to their body) and the renderer (sprite placement) all build their
// maps here, so what is drawn, what collides and what TransformPoint reports cannot disagree.
// z is not part of the plane map: it composes on its own (scale, then offset).
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

class Transform;

struct Affine {
    // p' = (a x + c y + tx, b x + d y + ty): (a, b) is the image of the local x axis, (c, d) of y.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(float degrees) {
        if (degrees == 0) return {};  // exact: no cos/sin noise on unrotated chains
        const float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translate * Rotate * Scale: how a transform places its local space in its parent's.
    static Affine TRS(Vec2 t, float degrees, Vec2 s) {
        Affine m = Rotate(degrees);
        m.a *= s.x;
        m.b *= s.x;
        m.c *= s.y;
        m.d *= s.y;
        m.tx = t.x;
        m.ty = t.y;
        return m;
    }
    // The inverse of TRS; an axis scaled to zero maps back to zero (the transform's rule for a
    // flattened axis) instead of failing.
    static Affine InverseTRS(Vec2 t, float degrees, Vec2 s) {
        const float ix = s.x == 0 ? 0.0f : 1.0f / s.x, iy = s.y == 0 ? 0.0f : 1.0f / s.y;
        return Scale(ix, iy) * Rotate(-degrees) * Translate(-t.x, -t.y);
    }

    // (this * o)(p) = this(o(p))
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 translation() const { return {tx, ty}; }
    // The same map without its translation.
    Affine linear() const { return {a, b, c, d, 0, 0}; }
    float det() const { return a * d - b * c; }
    bool inverse(Affine& out) const {
        const float k = det();
        if (k == 0 || !std::isfinite(k)) return false;
        const float ia = d / k, ib = -b / k, ic = -c / k, id = a / k;
        out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
        return true;
    }
    // Length of the image of a local unit along x and y.
    float scaleX() const { return std::hypot(a, b); }
    float scaleY() const { return std::hypot(c, d); }
    // The axis-aligned box around the image of a rectangle (any type with xMin/xMax/yMin/yMax and
    // MinMax, so this header needs no rendering types).
    template <typename R>
    R applyBounds(const R& r) const {
        const Vec2 p[4] = {apply({r.xMin(), r.yMin()}), apply({r.xMax(), r.yMin()}), apply({r.xMin(), r.yMax()}),
                           apply({r.xMax(), r.yMax()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::fmin(x0, q.x);
            x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y);
            y1 = std::fmax(y1, q.y);
        }
        return R::MinMax(x0, y0, x1, y1);
    }
};

// A transform's local plane in its parent's (its local position, rotation and scale).
Affine LocalToParent(const Transform& t);
// A transform's local plane in the space of `ancestor` (the world when null, or when `ancestor`
// is not above `t`): the product of LocalToParent from `t` up to, not including, `ancestor`
// (the identity when `t` is `ancestor`).
Affine LocalToAncestor(const Transform& t, const Transform* ancestor = nullptr);
// The inverse of LocalToAncestor(t) (world -> t's local plane), zero-scaled axes mapping to 0.
Affine WorldToLocal(const Transform& t);

}  // namespace engine
