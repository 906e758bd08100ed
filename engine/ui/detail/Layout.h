#pragma once
// UI layout: each element's rectangle and its map to canvas units, computed parent to child.
#include "engine/render/Rect.h"
#include "engine/render/detail/Affine.h"

namespace engine {
class Object;
class Canvas;
}  // namespace engine

namespace engine::detail {

struct Frame {
    Affine toCanvas;  // element's own space (pivot at 0) -> canvas units
    Rect rect;        // in its own space
};

Frame RootFrame(const Canvas& c);
Frame ChildFrame(const Object& o, const Frame& parent);
// The frame of `o` and its root canvas, walking up; false when `o` is under no canvas.
bool FrameOf(const Object& o, Frame& out, Canvas*& root);
// Canvas units -> output pixels.
Affine CanvasToScreen(const Canvas& c);

}  // namespace engine::detail
