#pragma once
// Image: a sprite (or, without one, a plain rectangle) filling the element's rectangle, tinted.
// Sliced keeps the sprite's border unstretched (1 sprite pixel = 1 canvas unit); Filled shows only
// fillAmount of it, from fillOrigin (progress bars).
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;       // 0: from the left (bottom); 1: from the right (top)
    float fillAmount = 1;     // 0..1, Filled only
    bool preserveAspect = false;

    // sizeDelta = the sprite's own size in canvas units (its pixels at 100 px per world unit).
    void SetNativeSize();

    void Paint(detail::Painter& p, const detail::Affine& toScreen, const Rect& rect) override;
};

}  // namespace engine
