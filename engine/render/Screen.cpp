#include "engine/render/Screen.h"

namespace engine::Screen {
namespace {
int g_w = 1080, g_h = 1920;
}

int width() { return g_w; }
int height() { return g_h; }
void SetSize(int w, int h) {
    if (w > 0 && h > 0) {
        g_w = w;
        g_h = h;
    }
}

}  // namespace engine::Screen
