#include "engine/app/BrowserLoop.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine::detail {
namespace {

struct BrowserRun {
    Scene* scene = nullptr;
    std::function<void(Scene&)> hook;
    std::function<bool()> quitRequested;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<Renderer> renderer;
    int ow = 0, oh = 0, ww = 0, wh = 0;  // the drawable and the canvas's CSS size
    double last = 0;                     // ms, the page's clock
    long long frames = 0;
    bool paused = false;
    bool exposed = true;  // the canvas needs its picture again whatever changed (start, new size, lost targets)
    bool presented = false;
};

BrowserRun* gRun = nullptr;  // the one run of the page; never freed, as the page never ends it

void persist() { EM_ASM({ if (Module.appPersist) Module.appPersist(); }); }

void follow(BrowserRun& r) {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    if (SDL_GetRendererOutputSize(r.sdlRenderer, &ow, &oh) != 0) return;
    SDL_GetWindowSize(r.window, &ww, &wh);
    if (ow <= 0 || oh <= 0 || ww <= 0 || wh <= 0) return;
    if (ow == r.ow && oh == r.oh && ww == r.ww && wh == r.wh) return;
    r.ow = ow, r.oh = oh, r.ww = ww, r.wh = wh;
    r.exposed = true;
    Screen::SetSize(ow, oh);
    Log::Debug("canvas {} x {} CSS pixels, {} x {} pixels", ww, wh, ow, oh);
}

void setPaused(BrowserRun& r, bool paused) {
    if (r.paused == paused) return;
    r.paused = paused;
    if (!paused) r.exposed = true;
    Log::Info("{}", paused ? "page hidden: paused" : "page shown: resumed");
    r.scene->SendApplicationPause(paused);
    Audio::PauseDevice(paused);
    if (paused) persist();
}

void handle(BrowserRun& r, const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_HIDDEN: setPaused(r, true); break;
                case SDL_WINDOWEVENT_SHOWN: setPaused(r, false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: follow(r); break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            Log::Info("render targets lost; rebuilding textures");
            r.renderer->OnTargetsReset();
            r.exposed = true;
            break;
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            follow(r);
            Input::HandleSDLEvent(e, r.ow, r.oh, r.ww, r.wh);
            break;
        default: break;
    }
}

void frame(void*) {
    BrowserRun& r = *gRun;
    Scene::Use use(*r.scene);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(r, e);
    const double now = emscripten_get_now();
    // The page is not drawn while hidden, and the time away is no frame of the game.
    const double dt = r.frames > 0 ? std::min((now - r.last) / 1000.0, static_cast<double>(App::kMaxFrameDt))
                                   : 1.0 / 60.0;
    r.last = now;
    if (r.paused) return;
    follow(r);
    if (r.hook) r.hook(*r.scene);
    r.scene->Tick(static_cast<float>(dt));
    ++r.frames;
    // A frame that would look like the last one is not drawn: the canvas keeps showing it, and a
    // phone standing still does no drawing work.
    if (r.renderer->RenderChanged(*r.scene, r.exposed)) {
        r.exposed = false;
        r.renderer->Present();
        if (!r.presented) {
            r.presented = true;
            Log::Info("first frame presented {:.0f} ms after the page started", now);
            EM_ASM({ if (Module.appFirstFrame) Module.appFirstFrame(); });
        }
    }
    if (r.quitRequested && r.quitRequested()) {
        // A page is not closed by its game: the last frame stays on the canvas.
        Log::Info("closed after {} frames", r.frames);
        emscripten_cancel_main_loop();
    }
}

}  // namespace

int RunBrowserLoop(Scene& scene, const AppOptions& options, std::function<void(Scene&)> hook,
                   std::function<bool()> quitRequested) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error("cannot start SDL video: {}", SDL_GetError());
        return 1;
    }
    Audio::OpenDevice();  // the page resumes it at the first touch (the browsers' autoplay rule)
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          options.width, options.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* sdlRenderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdlRenderer) {
        Log::Error("cannot make the canvas's renderer: {}", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer, &info);
    // Making the window hides and shows it; that is no trip to the background for the game.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    gRun = new BrowserRun;
    BrowserRun& r = *gRun;
    r.scene = &scene;
    r.hook = std::move(hook);
    r.quitRequested = std::move(quitRequested);
    r.window = window;
    r.sdlRenderer = sdlRenderer;
    r.renderer = std::make_unique<Renderer>(sdlRenderer);
    follow(r);
    Log::Info("canvas {} x {} CSS pixels, {} x {} pixels, renderer {}", r.ww, r.wh, r.ow, r.oh,
              info.name ? info.name : "?");
    Input::Attach(scene);
    Prefs::Current().SetCommittedHook(persist);
    persist();  // what the start wrote (a new profile)
    // 0: at the display's rate, through requestAnimationFrame; 1: this call does not return.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 1);
    return 0;
}

}  // namespace engine::detail

// The page's back gesture (web/pre.js) as the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_back_key() {
    if (!engine::detail::gRun) return;
    engine::Scene::Use use(*engine::detail::gRun->scene);
    engine::Input::KeyPress(engine::Key::Back);
}

#endif  // __EMSCRIPTEN__
