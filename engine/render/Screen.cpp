/*
 * Keeps the output size in the current Context; SetSize ignores a non-positive or unchanged size,
 * and stores a new one before handing Input both the old and new sizes.
 */
#include "engine/render/Screen.h"

#include "engine/core/Context.h"
#include "engine/input/Input.h"

namespace engine::Screen {
namespace {
// The current scene's output size.
struct Size {
    int w = 1080, h = 1920;
};
Size& size() { return Context::Current().Get<Size>(); }
}  // namespace

int width() { return size().w; }
int height() { return size().h; }
void SetSize(int w, int h) {
    Size& s = size();
    if (w <= 0 || h <= 0 || (w == s.w && h == s.h)) return;
    const int oldW = s.w, oldH = s.h;
    s.w = w;
    s.h = h;
    Input::OnOutputResized(oldW, oldH, w, h);
}

}  // namespace engine::Screen
