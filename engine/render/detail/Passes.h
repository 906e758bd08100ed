#pragma once
// What the frame renderer asks of the camera and of the UI.
#include "engine/render/detail/Affine.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace engine::detail {

class Painter;

// World units -> output pixels (y up) for a camera over an output of w x h.
Affine CameraProjection(const Camera& cam, int w, int h);

// Whether a root canvas is drawn inside the camera pass of `cam` (else over it, as an overlay).
bool InCameraPass(const Canvas& c, const Camera* cam);

// Draws a root canvas and everything under it, in hierarchy order, over the whole output.
void DrawCanvas(Painter& p, Canvas& canvas);

}  // namespace engine::detail
