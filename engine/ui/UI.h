#pragma once
// The UI hit test and conversions between screen points and UI elements.
// Screen points: output pixels, origin bottom-left, y up (as engine::Input).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;
class Scene;
class Canvas;
class RectTransform;

namespace UI {

// Every raycast-target Graphic (active, enabled, its rectangle containing the point) of the current
// scene's canvases, top first (the last drawn first). Objects, so callers can read their names;
// valid until objects are destroyed at the end of the frame.
std::vector<Object*> RaycastAll(Vec2 screen);
std::vector<Object*> RaycastAll(const Scene& scene, Vec2 screen);

// The point in the element's own space (relative to its pivot); false when it is under no canvas.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vec2 screen, Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rt, Vec2 screen);
// A screen point in canvas units (0, 0 the canvas's bottom-left).
Vec2 ScreenToCanvas(const Canvas& c, Vec2 screen);

}  // namespace UI
}  // namespace engine
