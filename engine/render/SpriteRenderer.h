#pragma once
// Draws a sprite at its object's world position, rotation about z and lossy scale, tinted by
// `color`, in the camera pass (see WorldGraphic for the order).
#include <memory>
#include <optional>

#include "engine/render/Material.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldGraphic.h"

namespace engine {

class SpriteRenderer : public WorldGraphic {
public:
    SpritePtr sprite;                     // nullptr draws nothing
    Color color = Color::white();         // multiplies the picture; alpha fades it
    bool flipX = false, flipY = false;    // mirrored about the sprite's pivot
    std::optional<Vec2> drawSize;         // world units before scale; default the sprite's size
    std::optional<Vec2> pivot;            // 0..1 of the picture; default the sprite's (moves the
                                          // picture off its object without a sprite copy)

    // The renderer's own material: a shared one is copied first, so changes touch this renderer only.
    Material* material();
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Uses `m` as this renderer's own material (material() returns it, no copy). nullptr: plain.
    void SetMaterial(std::shared_ptr<Material> m);
    // Uses `m` shared with others: material() will copy it before the first change.
    void SetSharedMaterial(std::shared_ptr<Material> m);

    // Size drawn, in local units (before the transform's scale).
    Vec2 size() const;
    // World rectangle covering the sprite as drawn (rotation included); empty without a sprite.
    Rect bounds() const;

    void Paint(detail::Painter& p, const detail::Affine& worldToScreen) override;

private:
    detail::Affine localToWorld() const;
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
};

}  // namespace engine
