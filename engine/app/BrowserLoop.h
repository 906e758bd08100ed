#pragma once
// The frame loop of the browser build (Emscripten): the page calls one frame per animation frame
// (requestAnimationFrame), so there is no loop of our own and nothing may block. App::Run uses it
// in a windowed run there; desktop builds have no such loop.
//
// The window is the page's canvas ("#canvas"), sized by the page's style sheet at the device's
// pixel ratio; the screen, the camera, the canvases and the pointer follow its drawable size, as
// in a desktop window. A hidden page (another tab, the phone's home screen) sends the background
// notice and pauses the sound, its return sends the return notice. Every write that the
// preference store commits asks the page to copy the files to the browser's lasting storage
// (Module.appPersist in web/pre.js), and so does the start.
// The page may press the back key (engine_back_key(), for its history's back gesture).
#include <functional>

namespace engine {

class Scene;
struct AppOptions;

namespace detail {
// Starts the loop and returns only when it could not start (1, logged): the page runs the frames
// from then on, and the caller's stack (the scene) stays as it is, never unwound.
int RunBrowserLoop(Scene& scene, const AppOptions& options, std::function<void(Scene&)> hook,
                   std::function<bool()> quitRequested);
}  // namespace detail

}  // namespace engine
