#pragma once
// Canvas: the root of a user interface. Everything under its object is laid out in canvas units:
// the reference resolution (1080 x 1920 portrait) scaled to the output as a canvas scaler does with
// "scale with screen size": scale = 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight).
//
// With scaleMode KeepReferenceAspect the canvas keeps the reference's aspect on windows wider
// than it: its rectangle is the largest box of that aspect centred in the output (scale = output
// height / reference height), and drawing and the hit test follow that box; the sides are left to
// whatever is drawn under the canvas. On taller outputs it covers the whole output and matches the
// width. matchWidthOrHeight is not used in that mode.
//
// Overlay canvases are drawn over the world, by sortingOrder. A camera-mode canvas covers the same
// screen area but is drawn inside the camera pass at its sortingOrder among the sprites, at depth
// camera z + planeDistance, so world effects can show over it.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Rect.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class CanvasScaleMode { ScaleWithScreenSize, KeepReferenceAspect };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
    void OnAttached() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Ref<Camera> worldCamera;          // camera mode: the camera drawing it; null means the main camera
    float planeDistance = 100;        // camera mode: world units in front of the camera
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;

    // Output pixels per canvas unit, for the current output (Screen) size.
    float scaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 size() const;
    // The canvas's rectangle in output pixels (origin bottom-left).
    Rect screenRect() const;
    // Not under another canvas: only root canvases are drawn as canvases.
    bool isRootCanvas() const;
    uint64_t serial() const { return serial_; }

    static float ScaleFor(Vec2 reference, float match, int w, int h);
    // The scale and the output rectangle a canvas with these settings has on a w x h output.
    struct Placement {
        float scale = 1;
        Rect rect;
    };
    static Placement PlaceFor(Vec2 reference, CanvasScaleMode mode, float match, int w, int h);

protected:
    bool wantsUpdate() const override { return false; }

private:
    uint64_t serial_;
};

}  // namespace engine
