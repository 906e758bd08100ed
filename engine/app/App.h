#pragma once
// The host of a scene: command line, log, seed, and the frame loop, in a window or headless.
//
//   engine::App app;
//   app.flags().AddInt("--level", "N", "start at level N", &level, 1, 300);  // game flags first
//   if (auto code = app.Parse(argc, argv)) return *code;   // --help, --version, usage errors
//   engine::Prefs::Use(engine::PreferenceStore::Open(app.PrefsPath()));
//   engine::Scene scene;
//   BuildGameScene(scene);
//   return app.Run(scene);
//
// Windowed: an SDL window (resizable, HiDPI-aware) with an accelerated, vsynced renderer (software
// when that fails), measured frame time clamped to kMaxFrameDt, and a frame limiter to
// Application::targetFrameRate whenever vsync does not hold frames back. F11 and Alt+Return toggle
// desktop fullscreen; the choice is kept in the preference store under kFullscreenKey. Minimising
// or hiding the window (or a phone's background event) sends Scene::SendApplicationPause(true)
// once, coming back sends (false) once; the scene keeps running in the background when
// Application::runInBackground is set (it is not drawn meanwhile).
// Headless: the same scene stepped with fixed 1/60 s frames and no display; an off-screen renderer
// draws only the screenshot.
// Both end cleanly on window close, SIGINT or SIGTERM (a second signal ends the process at once):
// the scene is cleared, SDL shut down, and the run returns 0.
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/app/Flags.h"

namespace engine {

class Scene;

struct AppOptions {
    std::string title;              // window title (not a flag); the product's display name at first
    std::string prefsPath;          // --prefs PATH; empty: the store's default (see PrefsPath)
    std::optional<uint32_t> seed;   // --seed N; empty: drawn from the system and logged
    int width = 540;                // --width W: window width in screen coordinates (headless: pixels)
    int height = 960;               // --height H: window height, as above
    bool fullscreen = false;        // --fullscreen: start in desktop fullscreen; else the kept choice
    long long frames = 0;           // --frames N: quit after N frames; 0: run until closed
    std::string screenshot;         // --screenshot PATH: PNG of the last frame, written when quitting
    std::string logPath;            // --log PATH; empty: DefaultLogPath()
    bool headless = false;          // --headless: no window, fixed 1/60 s frames (needs --frames)
};

class App {
public:
    static constexpr const char* kFullscreenKey = "engine.fullscreen";  // int: 1 fullscreen, 0 windowed
    static constexpr float kMaxFrameDt = 0.1f;                          // seconds; longer frames are cut
    static constexpr float kHeadlessDt = 1.0f / 60.0f;                  // seconds per headless frame

    // The program name and the help's summary are the product's (engine::SetProduct) unless given.
    App();
    App(std::string program, std::string summary);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The engine's flags are registered by the constructor; add the game's before Parse.
    FlagSet& flags();
    AppOptions& options();
    const AppOptions& options() const;

    // Reads the command line into options(). Returns the exit code when the program should stop
    // now: 0 after --help (usage on `out`) or --version, 2 after a usage error (message and usage
    // on `err`); nothing when it should run.
    std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out = std::cout,
                             std::ostream& err = std::cerr);

    // --prefs when given, else PreferenceStore's default ($<envPrefix>PREFS, then the user data folder).
    std::string PrefsPath() const;

    // Log to the console and the log file, seed Random, catch SIGINT/SIGTERM. Run* call it; calling
    // it again does nothing.
    void Init();

    // RunHeadless when --headless was given, else RunWindowed.
    int Run(Scene& scene);
    // The same, the scene built by `build` first (in a window, on a worker thread while the window
    // and its renderer are made; `build` then must not touch the window or SDL's video).
    int Run(Scene& scene, const std::function<void()>& build);
    // 0 after a clean close; 1 when no window or renderer could be made, or the screenshot failed.
    int RunWindowed(Scene& scene);
    int RunWindowed(Scene& scene, const std::function<void()>& build);
    // 0 after the frames ran; 1 when the screenshot failed; 2 without a frame count.
    int RunHeadless(Scene& scene);

    // Called at the start of every frame, after the events were read, before the scene's frame.
    using FrameHook = std::function<void(Scene&)>;
    void SetFrameHook(FrameHook hook);
    // Ends the run after the current frame (a screenshot, if asked for, shows that frame).
    void RequestQuit();
    // True between the background notice and the return notice.
    bool paused() const;

    // $XDG_STATE_HOME/<name>/<name>.log, else ~/.local/state/<name>/<name>.log, with the product's
    // name; "" with no HOME.
    static std::string DefaultLogPath();

private:
    struct Impl;
    struct WindowRun;  // one windowed run; its Frame() is one frame's work, for any loop to drive
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
