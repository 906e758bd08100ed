#pragma once
// RectTransform: where a UI element sits in its parent's rectangle (canvas units, y up).
//
// The anchors pick a point or an area of the parent's rectangle (0..1 of it); the element's size is
// the anchors' span plus sizeDelta; its pivot (0..1 of its own rectangle) sits at the anchors'
// reference point plus the object's transform localPosition (x, y), the anchored position. So code
// that sets or tweens localPosition moves the element. localScale and localRotation apply about
// the pivot. An object under a canvas without a RectTransform fills its parent's rectangle.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const { return transform().localPosition().xy(); }
    void setAnchoredPosition(Vec2 p);
    // Anchors at one point of the parent (anchorMin = anchorMax = a).
    void SetAnchor(Vec2 a);
    // Anchors spanning the whole parent, no margins, centred.
    void Stretch();

    // The element's rectangle in its own space, relative to the pivot.
    Rect rect() const;
    // Corners bottom-left, top-left, top-right, bottom-right. World: for an overlay canvas, output
    // pixels (z 0); for a camera-mode canvas, points on its plane in the world.
    void GetWorldCorners(Vec3 out[4]) const;
    // Output pixels, origin bottom-left.
    void GetScreenCorners(Vec2 out[4]) const;
    // The root canvas above (or on) this element; nullptr when there is none.
    Canvas* rootCanvas() const;

protected:
    bool wantsUpdate() const override { return false; }
};

}  // namespace engine
