#pragma once
// The output size in pixels: what the renderer last drew at. Camera maths and the UI hit test use it.
// Before the first frame it is the portrait reference 1080 x 1920; tests set it to work without drawing.
namespace engine::Screen {

int width();
int height();
void SetSize(int w, int h);

}  // namespace engine::Screen
