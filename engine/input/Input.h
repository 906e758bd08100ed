#pragma once
// One pointer: the left mouse button or the first finger, or a script in the headless loop.
// Screen positions are pixels of the render output with the origin at the BOTTOM-LEFT, y up
// (the convention of Camera and the UI hit test).
//
// Events are queued as they arrive and latched at the start of each frame (Input::Attach adds the
// latch to a scene's frame). At most one press or release is applied per frame, so a click that
// starts and ends between two frames still shows a "down" frame followed by an "up" frame.
//
// Keys the engine reports are latched the same way: a press between two frames is down for the
// whole next frame, and several presses between two frames are reported one per frame.
#include <SDL_events.h>

#include "engine/core/Math.h"

namespace engine {

class Scene;

// The keys a game may ask for. Back: Escape on a keyboard, the system back key on a phone.
enum class Key { Back };

class Input {
public:
    // Button 0 only: the one pointer.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vec2 mousePosition();
    // 1 while the pointer is held, else 0.
    static int touchCount();
    // True during the one frame that applies a press of `key`.
    static bool GetKeyDown(Key key);

    // Feeding. Positions as above.
    static void PointerDown(Vec2 screen);
    static void PointerMove(Vec2 screen);
    static void PointerUp(Vec2 screen);
    static void KeyPress(Key key);
    // Window events: left mouse button, the first finger, and the keys above (auto-repeat is
    // ignored). Mouse events synthesised from touch are ignored so a tap never counts twice. outputW/H: render output size in pixels;
    // windowW/H: the window size in screen coordinates (they differ on HiDPI).
    static void HandleSDLEvent(const SDL_Event& e, int outputW, int outputH, int windowW, int windowH);

    // The output went from oldW x oldH to w x h pixels (Screen::SetSize calls it). The window keeps
    // its top-left corner and the pointer its window point, so the held and queued positions keep
    // their distance from the top-left: y moves by the change of height, x stays.
    static void OnOutputResized(int oldW, int oldH, int w, int h);

    // Applies the next queued change; called at the start of every frame.
    static void BeginFrame();
    // Latch at the start of every frame of this scene.
    static void Attach(Scene& scene);
    // Forget all state (tests, scene changes).
    static void Reset();
};

}  // namespace engine
