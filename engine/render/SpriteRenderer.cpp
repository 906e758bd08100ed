#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/render/detail/Painter.h"

namespace engine {

Material* SpriteRenderer::material() {
    if (!material_) material_ = std::make_shared<Material>("Default");
    else if (!ownMaterial_) material_ = std::make_shared<Material>(*material_);
    ownMaterial_ = true;
    return material_.get();
}

void SpriteRenderer::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownMaterial_ = true;
}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownMaterial_ = false;
}

Vec2 SpriteRenderer::size() const {
    if (drawSize) return *drawSize;
    return sprite ? sprite->size() : Vec2{};
}

namespace {

// 1..3 when m turns by that many quarter turns counter-clockwise without a mirror, else 0.
int quarterTurns(const detail::Affine& m) {
    if (m.det() <= 0) return 0;
    constexpr float kEps = 1e-4f;
    const float sx = m.scaleX(), sy = m.scaleY();
    if (sx <= 0 || sy <= 0) return 0;
    const float ca = m.a / sx, sa = m.b / sx;
    if (std::fabs(sa - 1) < kEps && std::fabs(ca) < kEps) return 1;
    if (std::fabs(ca + 1) < kEps && std::fabs(sa) < kEps) return 2;
    if (std::fabs(sa + 1) < kEps && std::fabs(ca) < kEps) return 3;
    return 0;
}

// The part `uv` of a picture as a part of the same picture turned by q quarter turns.
detail::UV turnUV(const detail::UV& uv, int q) {
    switch (q) {
        case 1: return {1 - uv.v1, uv.u0, 1 - uv.v0, uv.u1};
        case 2: return {1 - uv.u1, 1 - uv.v1, 1 - uv.u0, 1 - uv.v0};
        case 3: return {uv.v0, 1 - uv.u1, uv.v1, 1 - uv.u0};
        default: return uv;
    }
}

}  // namespace

detail::Affine SpriteRenderer::localToWorld() const {
    const detail::Affine m = LocalToAncestor(transform());
    if (!flipX && !flipY) return m;
    return m * detail::Affine::Scale(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
}

Rect SpriteRenderer::bounds() const {
    if (!sprite) return {};
    const Vec2 s = size(), pv = pivot.value_or(sprite->pivot());
    return localToWorld().applyBounds(Rect::MinMax(-pv.x * s.x, -pv.y * s.y, (1 - pv.x) * s.x, (1 - pv.y) * s.y));
}

void SpriteRenderer::Paint(detail::Painter& p, const detail::Affine& worldToScreen) {
    if (!sprite || color.a <= 0) return;
    const Vec2 s = size(), pv = pivot.value_or(sprite->pivot());
    if (s.x <= 0 || s.y <= 0) return;
    const detail::Affine m = worldToScreen * localToWorld();
    const Rect box(-pv.x * s.x, -pv.y * s.y, s.x, s.y);
    if (!p.visible(box, m)) return;
    detail::UV uv;
    if (material_) {
        const Material::Region r = material_->visibleRegion();
        uv = {r.u0, r.v0, r.u1, r.v1};
        if (uv.u1 <= uv.u0 || uv.v1 <= uv.v0) return;
    }
    const int pw = static_cast<int>(std::lround(s.x * m.scaleX()));
    const int ph = static_cast<int>(std::lround(s.y * m.scaleY()));
    if (pw <= 0 || ph <= 0) return;
    if (const int q = quarterTurns(m)) {
        // A quarter-turned picture is drawn as a turned copy on the pixel grid: a rotated draw
        // leaves its edges between pixels, a hairline or a fringe where frame pieces meet.
        p.draw(p.spriteTurned(*sprite, pw, ph, q), turnUV(uv, q), m.applyBounds(box), detail::Affine{}, color);
        return;
    }
    p.draw(p.sprite(*sprite, pw, ph), uv, box, m, color);
}

}  // namespace engine
