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

detail::Affine SpriteRenderer::localToWorld() const {
    const Transform& t = transform();
    const Vec3 pos = t.position(), sc = t.lossyScale();
    return detail::Affine::TRS(pos.xy(), t.rotation(), {sc.x * (flipX ? -1.0f : 1.0f), sc.y * (flipY ? -1.0f : 1.0f)});
}

Rect SpriteRenderer::bounds() const {
    if (!sprite) return {};
    const Vec2 s = size(), pv = sprite->pivot();
    const detail::Affine m = localToWorld();
    const Vec2 p[4] = {m.apply({-pv.x * s.x, -pv.y * s.y}), m.apply({(1 - pv.x) * s.x, -pv.y * s.y}),
                       m.apply({-pv.x * s.x, (1 - pv.y) * s.y}), m.apply({(1 - pv.x) * s.x, (1 - pv.y) * s.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

void SpriteRenderer::Paint(detail::Painter& p, const detail::Affine& worldToScreen) {
    if (!sprite || color.a <= 0) return;
    const Vec2 s = size(), pv = sprite->pivot();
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
    p.draw(p.sprite(*sprite, pw, ph), uv, box, m, color);
}

}  // namespace engine
