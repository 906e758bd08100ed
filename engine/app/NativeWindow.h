#pragma once
// Asks the window system itself, apart from SDL (its headers' names clash with the engine's).
struct SDL_Window;

namespace engine::detail {
// The size the window system really gave the window, in screen coordinates; false when it cannot
// be asked. Without a window manager a fullscreen request is not carried out, yet SDL reports the
// display's size.
bool NativeWindowSize(SDL_Window* window, int& w, int& h);
}  // namespace engine::detail
