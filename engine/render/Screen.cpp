#include "engine/render/Screen.h"

#include "engine/input/Input.h"

namespace engine::Screen {
namespace {
int g_w = 1080, g_h = 1920;
}

int width() { return g_w; }
int height() { return g_h; }
void SetSize(int w, int h) {
    if (w <= 0 || h <= 0 || (w == g_w && h == g_h)) return;
    const int oldW = g_w, oldH = g_h;
    g_w = w;
    g_h = h;
    Input::OnOutputResized(oldW, oldH, w, h);
}

}  // namespace engine::Screen
