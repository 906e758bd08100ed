#include "engine/app/WindowWatch.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/app/NativeWindow.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

Scene* gScene = nullptr;  // the windowed run's scene, for the display-lost handler

// Xlib ends the process once the display is lost, so nothing after this runs: what the store
// holds is written first. It runs inside an Xlib call of the main thread, between frames.
[[noreturn]] void onDisplayLost() {
    Log::Error("the connection to the display was lost; saving and closing");
    if (gScene) {
        Scene::Use use(*gScene);
        if (!Prefs::Current().Flush()) Log::Error("preferences: the values held could not be written");
    }
    std::_Exit(1);
}

}  // namespace

WindowWatch::WindowWatch(Scene& scene, SDL_Window* window) : scene_(scene), thread_(SDL_ThreadID()) {
    gScene = &scene;
    detail::WatchDisplayLost(window, onDisplayLost);
    SDL_AddEventWatch(&WindowWatch::OnEvent, this);
}

WindowWatch::~WindowWatch() {
    SDL_DelEventWatch(&WindowWatch::OnEvent, this);
    detail::UnwatchDisplayLost();
    gScene = nullptr;
}

int WindowWatch::OnEvent(void* self, SDL_Event* e) {
    auto& w = *static_cast<WindowWatch*>(self);
    if (e->type != SDL_WINDOWEVENT || SDL_ThreadID() != w.thread_) return 0;
    const bool gained = e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    if (!gained && e->window.event != SDL_WINDOWEVENT_FOCUS_LOST) return 0;
    if (gained == w.focused_) return 0;
    w.focused_ = gained;
    Log::Debug("window focus {}", gained ? "gained" : "lost");
    w.scene_.SendApplicationFocus(gained);
    return 0;
}

}  // namespace engine
