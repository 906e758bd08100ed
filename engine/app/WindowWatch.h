#pragma once
// What the window system tells a windowed run besides the frame loop's own events, watched for
// as long as this lives (one at a time):
// - the focus: Scene::SendApplicationFocus(true) when the window gets it, (false) when it loses
//   a focus it had; a window that never had it (a bare X server gives none) hears nothing;
// - the display going away (the X connection breaks): the scene's preference store writes what
//   it still holds, and the process ends with status 1, as Xlib would end it.
struct SDL_Window;
union SDL_Event;

namespace engine {

class Scene;

class WindowWatch {
public:
    WindowWatch(Scene& scene, SDL_Window* window);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

private:
    Scene& scene_;
    unsigned long thread_;  // events pushed from other threads are not the window's
    bool focused_ = false;
    static int OnEvent(void* self, SDL_Event* e);
};

}  // namespace engine
