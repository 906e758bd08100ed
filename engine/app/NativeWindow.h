#pragma once
// Asks the window system itself, apart from SDL (its headers' names clash with the engine's).
struct SDL_Window;

namespace engine::detail {
// The size the window system really gave the window, in screen coordinates; false when it cannot
// be asked. Without a window manager a fullscreen request is not carried out, yet SDL reports the
// display's size.
bool NativeWindowSize(SDL_Window* window, int& w, int& h);
// Runs `onLost` when the connection to the window's X display breaks (Xlib's I/O error handler;
// Xlib ends the process if it returns). Nothing on other window systems.
void WatchDisplayLost(SDL_Window* window, void (*onLost)());
// Puts back the handler that was there before.
void UnwatchDisplayLost();
}  // namespace engine::detail
