#include "engine/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/app/BrowserLoop.h"
#include "engine/app/NativeWindow.h"
#include "engine/app/WindowWatch.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#ifndef TW_VERSION
#define TW_VERSION "0.0.0"
#endif

namespace engine {
namespace {

// The signal that asked the run to end (0: none). Only the handler writes it.
volatile std::sig_atomic_t gSignal = 0;

void onSignal(int sig) { gSignal = sig; }

using Clock = std::chrono::steady_clock;

// Frames in a row that took under a quarter of the frame period: vsync is on but does not wait
// (as on virtual displays, or a compositor that drops frames of hidden windows).
constexpr int kFastFramesForNoVsync = 10;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double framePeriod() {
    const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    return 1.0 / fps;
}

struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// SDL_Quit when the windowed run ends, however it ends.
struct SdlSession {
    bool ok = false;
    SdlSession() {
        // Our own handlers end the loop the same way in both runs.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_APP_NAME, CurrentProduct().displayName.c_str());
        ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// Taken while the program's statics are made, before main: the start of the run as the program
// itself sees it.
const Clock::time_point gLoaded = Clock::now();

// Milliseconds since the kernel started this process (its start time in /proc, in clock ticks
// since boot, against the boot clock); negative where that cannot be read.
double msSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');  // the command name may hold spaces and brackets
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 3 (the state) comes first; the start time is field 22.
    for (int i = 3; i < 22 && (fields >> field); ++i) {
    }
    unsigned long long ticks = 0;
    timespec now{};
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!(fields >> ticks) || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double started = static_cast<double>(ticks) / static_cast<double>(perSecond);
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started) * 1000.0;
}

// The sound device for a windowed run, closed before SDL quits. Without one the run is silent.
// Opened once the first frame is up (trying the sound drivers takes a while), the music meanwhile
// made on a worker.
struct AudioSession {
    AudioSession() { Audio::OpenDevice(); }
    ~AudioSession() { Audio::CloseDevice(); }
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;
};

// While a window runs, music loops are made on a worker thread.
struct MusicOnWorker {
    MusicOnWorker() { Audio::SetMusicMadeInBackground(true); }
    ~MusicOnWorker() { Audio::SetMusicMadeInBackground(false); }
    MusicOnWorker(const MusicOnWorker&) = delete;
    MusicOnWorker& operator=(const MusicOnWorker&) = delete;
};

// How long a window mode the window system has not carried out may last before it is given up.
constexpr double kModeGrantSeconds = 0.4;

}  // namespace

struct App::Impl {
    std::string program;
    std::string summary;
    FlagSet flags;
    AppOptions opt;
    bool wantHelp = false;
    bool wantVersion = false;
    bool initialised = false;
    uint32_t seed = 0;  // chosen at Init, given to the scene at Run
    bool quitRequested = false;
    bool paused = false;
    FrameHook hook;
    struct sigaction oldInt {};
    struct sigaction oldTerm {};
    bool handlersInstalled = false;

    void setPaused(Scene& scene, bool p) {
        if (paused == p) return;  // minimise and hide both arrive: notify once
        paused = p;
        Log::Info("{}", p ? "application paused (in the background)" : "application resumed");
        scene.SendApplicationPause(p);
        Audio::PauseDevice(p);
    }
};

App::App() : App(CurrentProduct().name, CurrentProduct().summary) {}

App::App(std::string program, std::string summary) : impl_(std::make_unique<Impl>()) {
    impl_->program = std::move(program);
    impl_->summary = std::move(summary);
    auto& f = impl_->flags;
    auto& o = impl_->opt;
    const Product& product = CurrentProduct();
    o.title = product.displayName;
    f.AddBool("--help", "show this help and exit", &impl_->wantHelp);
    f.AddBool("--version", "show the version and exit", &impl_->wantVersion);
    f.Add("--prefs", "PATH",
          "preference store file (default: $" + ProductEnvName("PREFS") + ", else the user data folder)",
          [&o](std::string_view v) {
              o.prefsPath = std::string(v);
              return !v.empty();
          });
    f.Add("--seed", "N", "seed of the random generator, 0 to 4294967295 (default: new each run, logged)",
          [&o](std::string_view v) {
              long long n = 0;
              if (!ParseInt(v, n) || n < 0 || n > static_cast<long long>(UINT32_MAX)) return false;
              o.seed = static_cast<uint32_t>(n);
              return true;
          });
    f.AddInt("--width", "W", "window width in screen coordinates (default 540)", &o.width, 64, 16384);
    f.AddInt("--height", "H", "window height in screen coordinates (default 960)", &o.height, 64, 16384);
    f.AddBool("--fullscreen", "start in desktop fullscreen (F11 or Alt+Return toggles; the choice is kept)",
              &o.fullscreen);
    f.Add("--frames", "N", "quit after N frames (default: run until closed)", [&o](std::string_view v) {
        long long n = 0;
        if (!ParseInt(v, n) || n < 1) return false;
        o.frames = n;
        return true;
    });
    f.Add("--screenshot", "PATH", "write the last frame to a PNG file before quitting", [&o](std::string_view v) {
        o.screenshot = std::string(v);
        return !v.empty();
    });
    f.Add("--log", "PATH", "log file (default: $XDG_STATE_HOME/" + product.name + "/" + product.name + ".log)",
          [&o](std::string_view v) {
              o.logPath = std::string(v);
              return !v.empty();
          });
    f.AddBool("--headless", "run without a window in fixed 1/60 s frames (needs --frames)", &o.headless);
}

App::~App() {
    if (impl_->handlersInstalled) {
        sigaction(SIGINT, &impl_->oldInt, nullptr);
        sigaction(SIGTERM, &impl_->oldTerm, nullptr);
    }
}

FlagSet& App::flags() { return impl_->flags; }
AppOptions& App::options() { return impl_->opt; }
const AppOptions& App::options() const { return impl_->opt; }
void App::SetFrameHook(FrameHook hook) { impl_->hook = std::move(hook); }
void App::RequestQuit() { impl_->quitRequested = true; }
bool App::paused() const { return impl_->paused; }

std::optional<int> App::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    auto& I = *impl_;
    I.wantHelp = I.wantVersion = false;
    auto usageError = [&](const std::string& message) {
        err << I.program << ": " << message << "\n\n";
        I.flags.PrintUsage(err, I.program, I.summary);
        return 2;
    };
    if (auto r = I.flags.Parse(argc, argv); !r.ok) return usageError(r.error);
    if (I.wantHelp) {
        I.flags.PrintUsage(out, I.program, I.summary);
        return 0;
    }
    if (I.wantVersion) {
        out << I.program << " " << TW_VERSION << "\n";
        return 0;
    }
    if (I.opt.headless && I.opt.frames <= 0) return usageError("--headless needs a frame count: --frames N");
    return std::nullopt;
}

std::string App::PrefsPath() const {
    return impl_->opt.prefsPath.empty() ? PreferenceStore::DefaultPath(0, nullptr) : impl_->opt.prefsPath;
}

std::string App::DefaultLogPath() {
    std::filesystem::path base;
    if (const char* s = std::getenv("XDG_STATE_HOME"); s && *s && std::filesystem::path(s).is_absolute())
        base = s;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::filesystem::path(h) / ".local" / "state";
    else
        return {};
    const std::string& name = CurrentProduct().name;
    return (base / name / (name + ".log")).string();
}

void App::Init() {
    auto& I = *impl_;
    if (I.initialised) return;
    I.initialised = true;

    std::string logPath = I.opt.logPath.empty() ? DefaultLogPath() : I.opt.logPath;
    std::string folderProblem;
    if (!logPath.empty()) {
        std::error_code ec;
        auto folder = std::filesystem::path(logPath).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        if (ec) folderProblem = fmt::format("cannot create the log folder {}: {}", folder.string(), ec.message());
    }
    Log::Init(logPath);
    if (!folderProblem.empty()) Log::Warning("{}", folderProblem);

    uint32_t seed = 0;
    if (I.opt.seed) {
        seed = *I.opt.seed;
    } else {
        std::random_device rd;
        seed = rd() ^ static_cast<uint32_t>(Clock::now().time_since_epoch().count());
    }
    I.seed = seed;
    Log::Info("{} {} starting; seed {} (repeat with --seed {}); log {}", I.program, TW_VERSION, seed, seed,
              logPath.empty() ? "console only" : logPath);

    // SA_RESETHAND: the first signal asks for a clean close, a second one ends the process.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    gSignal = 0;
    sigaction(SIGINT, &sa, &I.oldInt);
    sigaction(SIGTERM, &sa, &I.oldTerm);
    I.handlersInstalled = true;
}

int App::Run(Scene& scene) { return Run(scene, {}); }

int App::Run(Scene& scene, const std::function<void()>& build) {
    Init();
    Scene::Use use(scene);  // events and input between frames reach this scene too
#ifdef __EMSCRIPTEN__
    if (!impl_->opt.headless) {
        if (build) build();
        Random::InitState(impl_->seed);
        return detail::RunBrowserLoop(scene, impl_->opt, impl_->hook, [this] {
            return impl_->quitRequested || Application::quitRequested;
        });
    }
#endif
    if (!impl_->opt.headless) return RunWindowed(scene, build);
    if (build) build();
    Random::InitState(impl_->seed);  // the generator is the scene's own
    return RunHeadless(scene);
}

int App::RunHeadless(Scene& scene) {
    auto& I = *impl_;
    Init();
    if (I.opt.frames <= 0) {
        Log::Error("a headless run needs a frame count (--frames N)");
        return 2;
    }
    Input::Attach(scene);
    // Camera maths and the UI hit test see the size the screenshot is drawn at.
    Screen::SetSize(I.opt.width, I.opt.height);
    I.quitRequested = Application::quitRequested = false;
    for (long long frame = 0; frame < I.opt.frames && !I.quitRequested && !Application::quitRequested; ++frame) {
        if (gSignal) {
            Log::Info("signal {}: closing", static_cast<int>(gSignal));
            break;
        }
        if (I.hook) I.hook(scene);
        scene.Tick(kHeadlessDt);
    }
    int rc = 0;
    if (!I.opt.screenshot.empty()) {
        auto r = Renderer::CreateOffscreen(I.opt.width, I.opt.height);
        if (!r) {
            Log::Error("no off-screen renderer of {} x {}; no screenshot", I.opt.width, I.opt.height);
            rc = 1;
        } else {
            r->Render(scene);
            if (!r->SavePNG(I.opt.screenshot)) rc = 1;
        }
    }
    scene.Clear();
    Log::Info("closed after {} frames", scene.frameCount());
    return rc;
}

// One windowed run: the window, its renderer and the loop's state. Frame() is one frame's work
// (events, the scene's step, then a render and present only when the picture changed), so another
// loop can drive it one callback at a time; Wait() paces the desktop loop between frames.
struct App::WindowRun {
    App::Impl& I;
    Scene& scene;
    std::optional<SdlSession> sdlSession;  // started in openWindow, alongside the build
    MusicOnWorker musicOnWorker;
    std::optional<AudioSession> audioSession;  // opened after the first present
    std::unique_ptr<SDL_Window, SdlWindowDeleter> window;
    std::unique_ptr<SDL_Renderer, SdlRendererDeleter> sdlRenderer;
    std::unique_ptr<Renderer> renderer;
    std::optional<WindowWatch> watch;  // the focus and the display, for as long as the window lives
    bool vsync = false;
    bool fullscreen = false;
    Clock::time_point modeChanged = Clock::now();
    // The drawable size the screen, the camera, the canvases and the pointer mapping all use. It
    // follows the renderer's output on every size event, every change of window mode and every
    // frame; pointer events are mapped with it, so queued positions and the screen always agree.
    struct {
        int ow = 0, oh = 0, ww = 0, wh = 0;
    } drawable;
    bool closing = false;
    bool exposed = true;     // the window needs its picture again whatever changed
    bool presented = false;  // the last frame was presented (vsync may have paced it)
    bool limiter = false;    // pace by the clock: no vsync, or one that does not hold frames back
    int fastFrames = 0;
    bool saved = false;
    bool shotFailed = false;
    bool presentedOnce = false;
    long long frames = 0;
    long long drawnFrames = 0;
    Clock::time_point last = Clock::now(), deadline = last, frameStart = last;
    double dt = framePeriod();

    WindowRun(App::Impl& impl, Scene& s) : I(impl), scene(s) {}

    bool Open(const std::function<void()>& build);
    bool openWindow();
    void follow(const char* why);
    void checkGranted();
    void toggleFullscreen();
    void handle(const SDL_Event& e);
    bool saveShot();
    bool Frame();
    void Wait();
    int Close();
};

// Makes the window and its renderer while `build` (when given) builds the scene on a worker
// thread: both take tens of milliseconds, and the window touches nothing of the scene until the
// build is done.
bool App::WindowRun::Open(const std::function<void()>& build) {
    fullscreen = I.opt.fullscreen || Prefs::Current().GetInt(App::kFullscreenKey) != 0;
    std::thread builder;
    if (build)
        builder = std::thread([this, &build] {
            Scene::Use use(scene);
            build();
        });
    const bool opened = openWindow();
    if (builder.joinable()) builder.join();
    if (!opened) return false;
    Random::InitState(I.seed);  // after the build, as when the scene is built before the run
    renderer = std::make_unique<Renderer>(sdlRenderer.get());  // it starts the font and picture libraries

    follow("start");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer.get(), &info);
    Log::Info("window {} x {}, output {} x {} pixels, renderer {}, vsync {}{}", drawable.ww, drawable.wh, drawable.ow,
              drawable.oh, info.name ? info.name : "?", vsync ? "on" : "off", fullscreen ? ", fullscreen" : "");
    Input::Attach(scene);
    watch.emplace(scene, window.get());
    I.quitRequested = Application::quitRequested = false;
    I.paused = false;
    last = deadline = Clock::now();
    return true;
}

// SDL's video, the window and its renderer: nothing of the scene.
bool App::WindowRun::openWindow() {
    sdlSession.emplace();
    if (!sdlSession->ok) {
        Log::Error("cannot start SDL video: {} (is a display available? --headless runs without one)",
                   SDL_GetError());
        return false;
    }
    // Hidden until the renderer exists: making an OpenGL renderer re-creates the window, and the
    // hide and show that come with it must not reach the game as a trip to the background.
    const Uint32 windowFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                               (fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : Uint32{0});
    window.reset(SDL_CreateWindow(I.opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, I.opt.width,
                                  I.opt.height, windowFlags));
    if (!window) {
        Log::Error("cannot create a {} x {} window: {}", I.opt.width, I.opt.height, SDL_GetError());
        return false;
    }
    sdlRenderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!sdlRenderer) {
        Log::Warning("no accelerated renderer ({}); drawing in software", SDL_GetError());
        sdlRenderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!sdlRenderer) {
        Log::Error("cannot create a renderer: {}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer.get(), &info);
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    limiter = !vsync;  // also switched on when vsync turns out not to hold frames back
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    SDL_ShowWindow(window.get());
    return true;
}

void App::WindowRun::follow(const char* why) {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer.get(), &ow, &oh) != 0) ow = oh = 0;
    SDL_GetWindowSize(window.get(), &ww, &wh);
    if (ow <= 0 || oh <= 0 || ww <= 0 || wh <= 0) return;
    if (ow == drawable.ow && oh == drawable.oh && ww == drawable.ww && wh == drawable.wh) return;
    drawable = {ow, oh, ww, wh};
    Screen::SetSize(ow, oh);
    Log::Debug("{}: window {} x {}, output {} x {} pixels", why, ww, wh, ow, oh);
}

// A fullscreen the window system did not carry out (SDL reports a size the window does not have)
// is given up after a moment, so the frame, the screen and the pointer stay on the drawable the
// player sees.
void App::WindowRun::checkGranted() {
    int nw = 0, nh = 0, ww = 0, wh = 0;
    if (!fullscreen || !detail::NativeWindowSize(window.get(), nw, nh)) return;
    SDL_GetWindowSize(window.get(), &ww, &wh);
    if (nw == ww && nh == wh) return;
    if (seconds(Clock::now() - modeChanged) < kModeGrantSeconds) return;
    Log::Warning("the window system left the window at {} x {} instead of fullscreen {} x {}; staying windowed", nw,
                 nh, ww, wh);
    SDL_SetWindowFullscreen(window.get(), 0);
    SDL_SetWindowSize(window.get(), nw, nh);  // SDL waits for a size change that never comes
    fullscreen = false;
    follow("fullscreen refused");
}

void App::WindowRun::toggleFullscreen() {
    const bool want = !fullscreen;
    if (SDL_SetWindowFullscreen(window.get(), want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot switch fullscreen {}: {}", want ? "on" : "off", SDL_GetError());
        return;
    }
    fullscreen = want;
    Prefs::Current().SetInt(App::kFullscreenKey, want ? 1 : 0);
    Log::Info("fullscreen {}", want ? "on" : "off");
    modeChanged = Clock::now();
    follow(want ? "fullscreen" : "windowed");
}

void App::WindowRun::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: closing = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closing = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: I.setPaused(scene, true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    I.setPaused(scene, false);
                    exposed = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: exposed = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: follow("resized"); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: I.setPaused(scene, true); break;
        case SDL_APP_DIDENTERFOREGROUND: I.setPaused(scene, false); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            Log::Info("render targets lost; rebuilding textures");
            renderer->OnTargetsReset();
            exposed = true;
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat &&
                (e.key.keysym.sym == SDLK_F11 ||
                 ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))))
                toggleFullscreen();
            Input::HandleSDLEvent(e, drawable.ow, drawable.oh, drawable.ww, drawable.wh);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            follow("pointer");
            Input::HandleSDLEvent(e, drawable.ow, drawable.oh, drawable.ww, drawable.wh);
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID)
                Log::Debug("pointer down at window ({}, {}) button {}", e.button.x, e.button.y,
                           static_cast<int>(e.button.button));
            break;
        }
        default: break;
    }
}

bool App::WindowRun::saveShot() {
    saved = true;
    if (!renderer->SavePNG(I.opt.screenshot)) return false;
    Log::Info("screenshot written to {}", I.opt.screenshot);
    return true;
}

// One frame; false when the run is to end.
bool App::WindowRun::Frame() {
    presented = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (gSignal) {
        Log::Info("signal {}: closing", static_cast<int>(gSignal));
        return false;
    }
    if (closing) {
        Log::Info("window closed");
        return false;
    }
    // In the background nothing runs, and the time away is not counted as a frame.
    if (I.paused && !Application::runInBackground) {
        last = Clock::now();
        return true;
    }
    frameStart = Clock::now();
    if (frames > 0) dt = std::min(seconds(frameStart - last), static_cast<double>(App::kMaxFrameDt));
    last = frameStart;

    // The frame lays out for the pixels it will be drawn at (HiDPI output, after resizes).
    checkGranted();
    follow("frame");
    if (I.hook) I.hook(scene);
    scene.Tick(static_cast<float>(dt));
    ++frames;
    const bool lastFrame =
        I.quitRequested || Application::quitRequested || (I.opt.frames > 0 && frames >= I.opt.frames);
    const bool shot = lastFrame && !I.opt.screenshot.empty();
    // A frame that would look like the last one is neither drawn nor presented.
    if ((!I.paused || lastFrame) && renderer->RenderChanged(scene, exposed || shot)) {
        exposed = false;
        // Read back before presenting: after a present the back buffer's content is undefined.
        if (shot) shotFailed = !saveShot();
        renderer->Present();
        presented = true;
        ++drawnFrames;
        if (!presentedOnce) {
            presentedOnce = true;
            Log::Info("first frame presented {:.0f} ms after process start ({:.0f} ms after the program was loaded)",
                      msSinceProcessStart(), seconds(Clock::now() - gLoaded) * 1000.0);
            audioSession.emplace();
        }
    }
    return !lastFrame;
}

// Until the next frame is due: a presented frame on a vsync that holds frames back is already
// paced; otherwise the loop sleeps on the event queue up to the frame's deadline (events that come
// meanwhile wait for that frame, as they would behind a vsynced present).
void App::WindowRun::Wait() {
    if (I.paused && !Application::runInBackground) {
        SDL_WaitEventTimeout(nullptr, 100);
        last = deadline = Clock::now();
        return;
    }
    const double period = framePeriod();
    if (presented && vsync && !limiter) {
        if (seconds(Clock::now() - frameStart) < period / 4) {
            if (++fastFrames >= kFastFramesForNoVsync) {
                limiter = true;
                Log::Info("vsync does not hold frames back here; limiting to {} frames a second",
                          static_cast<int>(1.0 / period + 0.5));
            }
        } else {
            fastFrames = 0;
            deadline = Clock::now();
            return;
        }
    }
    deadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    const auto now = Clock::now();
    if (deadline < now - std::chrono::milliseconds(100)) deadline = now;  // far behind: no burst
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    if (left > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(left)) == 1) std::this_thread::sleep_until(deadline);
}

int App::WindowRun::Close() {
    if (!I.opt.screenshot.empty() && !saved) {
        renderer->Render(scene);
        shotFailed = !saveShot();
    }
    scene.Clear();
    renderer.reset();
    sdlRenderer.reset();
    window.reset();
    Log::Info("closed after {} frames, {} drawn", frames, drawnFrames);
    return shotFailed ? 1 : 0;
}

int App::RunWindowed(Scene& scene) { return RunWindowed(scene, {}); }

int App::RunWindowed(Scene& scene, const std::function<void()>& build) {
    Init();
    WindowRun run(*impl_, scene);
    if (!run.Open(build)) return 1;
    while (run.Frame()) run.Wait();
    return run.Close();
}

}  // namespace engine
