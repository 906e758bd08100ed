#pragma once
// 2D affine maps (local space -> output pixels, y up) shared by the sprite pass and the UI.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine::detail {

struct Affine {
    // p' = (a x + c y + tx, b x + d y + ty)
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(float degrees) {
        if (degrees == 0) return {};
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
    // (this * o)(p) = this(o(p))
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned box around the image of a rectangle.
    Rect applyBounds(const Rect& r) const {
        const Vec2 p[4] = {apply({r.xMin(), r.yMin()}), apply({r.xMax(), r.yMin()}), apply({r.xMin(), r.yMax()}),
                           apply({r.xMax(), r.yMax()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::fmin(x0, q.x);
            x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y);
            y1 = std::fmax(y1, q.y);
        }
        return Rect::MinMax(x0, y0, x1, y1);
    }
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
};

}  // namespace engine::detail
