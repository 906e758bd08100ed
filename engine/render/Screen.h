#pragma once
// The output size in pixels of the current scene: what the renderer last drew it at. Camera maths
// and the UI hit test use it. Before the first frame it is the portrait reference 1080 x 1920;
// tests set it to work without drawing.
namespace engine::Screen {

int width();
int height();
// A change of size also re-maps the pointer (Input::OnOutputResized), so a held pointer stays on
// the same window point: what a window resize or a change of window mode does to a still mouse.
void SetSize(int w, int h);

}  // namespace engine::Screen
