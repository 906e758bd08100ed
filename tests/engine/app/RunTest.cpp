// The frame loops in this process: headless, and windowed on SDL's display-less "dummy" video
// driver, with window, key and quit events pushed from the frame hook.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <csignal>
#include <numeric>
#include <thread>

#include "Process.h"
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Screen.h"
#include "tests/engine/TestProduct.h"

namespace {

// Runs whole frame loops inside the test process and checks what the scene saw of them. A
// component writes pause and focus notices, frame times and its own destruction through pointers
// into storage the test owns. A test sets the options, installs a frame hook that pushes SDL
// events, raises a signal or asks to quit at a chosen frame, then calls Run and compares the
// records with the returned status. Preferences, the recent log and the video driver choice are
// process-wide, so the fixture sets them before each test.
struct Probe : engine::Component {
    // The callbacks write through these pointers without a null check, so a test must set the
    // target of any notice its run can produce.
    std::vector<bool>* pauses = nullptr;
    std::vector<bool>* focus = nullptr;
    std::vector<float>* dts = nullptr;
    bool* destroyed = nullptr;
    void OnApplicationPause(bool p) override { pauses->push_back(p); }
    void OnApplicationFocus(bool f) override { focus->push_back(f); }
    void Update() override { dts->push_back(engine::Time::deltaTime()); }
    void OnDestroy() override { *destroyed = true; }
};

// Width and height of a PNG file, {0, 0} when it cannot be read.
std::pair<int, int> pngSize(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return {0, 0};
    std::pair<int, int> r{s->w, s->h};
    SDL_FreeSurface(s);
    return r;
}

// Each test gets its own folder, scene and app, with one probe in the scene that reports into the
// fixture's fields.
class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it must be set before the app
        // runs.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // An in-memory store keeps a fullscreen choice made in one test from reaching the next.
        engine::Prefs::Use(engine::PreferenceStore::Open(engine::PreferenceStore::kInMemory));
        app.options().logPath = dir / "run.log";
        app.options().seed = 7;
        auto* p = scene.CreateObject("probe")->AddComponent<Probe>();
        p->pauses = &pauses;
        p->focus = &focus;
        p->dts = &dts;
        p->destroyed = &destroyed;
        // Without this, a Contains check could pass on a line logged by an earlier test.
        engine::Log::ClearRecent();
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");  // child processes started by other tests need the real one
        engine::Application::runInBackground = true;
    }
    // Calls f(n) at the start of frame n (1-based).
    void onFrame(std::function<void(int)> f) {
        // The counter goes up before f is called, so the first frame passes 1 and, after the run,
        // hooks is the number of frames whose hook ran.
        app.SetFrameHook([this, f = std::move(f)](engine::Scene&) { f(++hooks); });
    }
    // Only the type and the window event kind are filled in; the window id stays 0. SDL_PushEvent
    // may be called from any thread, which the test that restores the window from a second thread
    // relies on.
    static void pushWindow(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    static void push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    // Only the key symbol and modifiers carry meaning here; the scancode and the window id stay 0.
    static void pushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    // Members are destroyed in reverse order, so the app goes before the scene, the product names
    // and the folder that holds its log.
    twtest::TempDir dir;
    twtest::ScopedProduct product;  // before the app, which takes its names
    engine::Scene scene;
    engine::App app;
    int hooks = 0;
    std::vector<bool> pauses;
    std::vector<bool> focus;
    std::vector<float> dts;
    bool destroyed = false;
};

TEST_F(AppRun, HeadlessStepsFixedSixtiethsThenClearsTheScene) {
    app.options().headless = true;
    app.options().frames = 10;
    onFrame([](int) {});
    EXPECT_EQ(app.Run(scene), 0);
    EXPECT_EQ(hooks, 10);
    EXPECT_EQ(scene.frameCount(), 10);
    ASSERT_FALSE(dts.empty());
    // A headless run does not measure time: each step is the same 1/60 s however long the frame
    // took.
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
    // The scene object is still alive at this point, so the probe's destruction must have come
    // from the run itself.
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(AppRun, HeadlessScreenshotHasTheRequestedSize) {
    app.options().headless = true;
    app.options().frames = 2;
    app.options().width = 200;
    app.options().height = 300;
    app.options().screenshot = dir / "shot.png";
    std::pair<int, int> laidOut;
    // The size is read inside the hook because what counts is the size in force while frames run,
    // not after the run.
    onFrame([&](int) { laidOut = {engine::Screen::width(), engine::Screen::height()}; });
    EXPECT_EQ(app.Run(scene), 0);
    EXPECT_EQ(pngSize(dir / "shot.png"), std::make_pair(200, 300));
    EXPECT_EQ(laidOut, std::make_pair(200, 300)) << "frames lay out at the size the screenshot is drawn";
}

TEST_F(AppRun, HeadlessScreenshotIntoAMissingFolderFailsWithOne) {
    app.options().headless = true;
    app.options().frames = 1;
    // Missing folders are made for the log file but not for a screenshot, so this write fails and
    // the run returns 1.
    app.options().screenshot = dir / "no/such/folder/shot.png";
    EXPECT_EQ(app.Run(scene), 1);
}

TEST_F(AppRun, HeadlessWithoutAFrameCountRefusesToRun) {
    // Calling RunHeadless directly leaves the frame count at its default. The refusal has its own
    // status, 2, and comes before the first frame.
    EXPECT_EQ(app.RunHeadless(scene), 2);
    EXPECT_EQ(scene.frameCount(), 0);
    EXPECT_TRUE(engine::Log::Contains("--frames N", engine::Log::Level::Error));
}

TEST_F(AppRun, SigtermEndsEitherRunCleanlyAfterTheCurrentFrame) {
    for (bool headless : {true, false}) {
        // Each pass needs a new scene with its own probe, since a run clears the scene it was
        // given.
        engine::Scene s;
        bool gone = false;
        std::vector<bool> p;
        std::vector<float> d;
        auto* probe = s.CreateObject("probe")->AddComponent<Probe>();
        probe->pauses = &p;
        probe->dts = &d;
        probe->destroyed = &gone;
        engine::App a;
        a.options().logPath = dir / "signal.log";
        a.options().headless = headless;
        a.options().frames = 1000;
        int n = 0;
        a.SetFrameHook([&](engine::Scene&) {
            // raise returns only after the handler has run, so the signal is known during frame 3.
            // That frame is still finished, which gives a count of 3; the limit of 1000 only
            // bounds a run that misses the signal.
            if (++n == 3) std::raise(SIGTERM);
        });
        EXPECT_EQ(a.Run(s), 0) << (headless ? "headless" : "windowed");
        EXPECT_EQ(s.frameCount(), 3);
        EXPECT_TRUE(gone);
        EXPECT_TRUE(engine::Log::Contains("signal 15: closing"));
    }
}

TEST_F(AppRun, SignalHandlersAreRestoredWhenTheAppGoes) {
    struct sigaction before {};
    // With a null new action, sigaction only reads the handler in place and changes nothing.
    sigaction(SIGTERM, nullptr, &before);
    {
        // The inner scope ends the app's life before the last reading, so that reading shows what
        // its destructor put back.
        engine::App a;
        a.options().logPath = dir / "h.log";
        a.Init();
        struct sigaction during {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(AppRun, WindowedRunsTheGivenFramesAndShootsTheLast) {
    app.options().frames = 4;
    app.options().screenshot = dir / "window.png";
    app.options().width = 360;
    app.options().height = 640;
    std::string title;
    std::pair<int, int> laidOut;
    onFrame([&](int n) {
        // The app's window is the first one SDL makes, so it has id 1. The title is copied here
        // because the window is gone once Run returns.
        if (SDL_Window* w = SDL_GetWindowFromID(1)) title = SDL_GetWindowTitle(w);
        laidOut = {engine::Screen::width(), engine::Screen::height()};
        if (n == 2) push(SDL_RENDER_DEVICE_RESET);  // textures are rebuilt; drawing goes on
    });
    EXPECT_EQ(app.Run(scene), 0);
    EXPECT_EQ(scene.frameCount(), 4);
    EXPECT_EQ(title, "Testbed");
    EXPECT_EQ(pngSize(dir / "window.png"), std::make_pair(360, 640));
    EXPECT_EQ(laidOut, std::make_pair(360, 640));
    EXPECT_TRUE(engine::Log::Contains("render targets lost"));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL is shut down after the run";
}

TEST_F(AppRun, WindowCloseAndRequestQuitEndTheRun) {
    onFrame([](int n) {
        // The frame that pushes the event still counts, and no fourth one starts.
        if (n == 3) push(SDL_QUIT);
    });
    EXPECT_EQ(app.Run(scene), 0);
    EXPECT_EQ(scene.frameCount(), 3);
    EXPECT_TRUE(engine::Log::Contains("window closed"));

    engine::Scene s2;
    engine::App a2;
    // Options belong to one App, so the second one needs its own log path.
    a2.options().logPath = dir / "q.log";
    int n = 0;
    a2.SetFrameHook([&](engine::Scene&) {
        if (++n == 2) a2.RequestQuit();
    });
    EXPECT_EQ(a2.Run(s2), 0);
    EXPECT_EQ(s2.frameCount(), 2);
}

TEST_F(AppRun, TheGameEndsTheRunThroughApplicationQuitRequested) {
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        engine::Application::quitRequested = true;  // left over from an earlier run: cleared at the start
        engine::Scene s;
        engine::App a;
        a.options().logPath = dir / "g.log";
        a.options().headless = headless;
        // A headless run is refused without a frame count, so it gets one well above 4. In a
        // window 0 sets no limit, so there only the flag can end the run.
        a.options().frames = headless ? 100 : 0;
        int n = 0;
        a.SetFrameHook([&](engine::Scene&) {
            if (++n == 4) engine::Application::quitRequested = true;
        });
        EXPECT_EQ(a.Run(s), 0);
        EXPECT_EQ(s.frameCount(), 4);
    }
    // The flag is process-wide, so it is cleared for the tests that follow.
    engine::Application::quitRequested = false;
}

TEST_F(AppRun, BackgroundNoticesAreSentOnceEachWay) {
    app.options().frames = 9;
    onFrame([](int n) {
        // Frame 2 sends two events for one trip to the background and yields one pause; frame 3
        // repeats it and adds nothing. Frame 4 likewise yields one resume and frame 5 none. The
        // application-level events in frames 6 and 7 make the second pair, so the record is true,
        // false, true, false.
        switch (n) {
            case 2: pushWindow(SDL_WINDOWEVENT_MINIMIZED); pushWindow(SDL_WINDOWEVENT_HIDDEN); break;
            case 3: pushWindow(SDL_WINDOWEVENT_MINIMIZED); break;
            case 4: pushWindow(SDL_WINDOWEVENT_SHOWN); pushWindow(SDL_WINDOWEVENT_RESTORED); break;
            case 5: pushWindow(SDL_WINDOWEVENT_RESTORED); break;
            case 6: push(SDL_APP_WILLENTERBACKGROUND); break;
            case 7: push(SDL_APP_DIDENTERFOREGROUND); break;
            default: break;
        }
    });
    EXPECT_EQ(app.Run(scene), 0);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(scene.frameCount(), 9) << "the game keeps running in the background";
    EXPECT_FALSE(app.paused());
}

// Only a focus the window had can be lost; repeats say nothing new.
TEST_F(AppRun, FocusNoticesFollowAFocusTheWindowHad) {
    app.options().frames = 8;
    onFrame([](int n) {
        switch (n) {
            // No gain has come before this loss, so it is dropped. The two gains in frame 3 then
            // give one true, the losses in frames 4 and 5 one false, and the gain in frame 6 the
            // last true.
            case 2: pushWindow(SDL_WINDOWEVENT_FOCUS_LOST); break;
            case 3: pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED); pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED); break;
            case 4: pushWindow(SDL_WINDOWEVENT_FOCUS_LOST); break;
            case 5: pushWindow(SDL_WINDOWEVENT_FOCUS_LOST); break;
            case 6: pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED); break;
            default: break;
        }
    });
    EXPECT_EQ(app.Run(scene), 0);
    EXPECT_EQ(focus, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(pauses.empty()) << "a focus change is no trip to the background";
}

TEST_F(AppRun, WithoutRunInBackgroundNothingRunsWhileAwayAndTheTimeAwayIsNotAFrame) {
    engine::Application::runInBackground = false;
    app.options().frames = 5;
    std::thread restorer;
    onFrame([&](int n) {
        if (n == 2) {
            pushWindow(SDL_WINDOWEVENT_MINIMIZED);
            // The restore has to come from another thread: while the window is away no frame runs,
            // so the hook cannot push it.
            restorer = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                pushWindow(SDL_WINDOWEVENT_RESTORED);
            });
        }
    });
    EXPECT_EQ(app.Run(scene), 0);
    // Run can only reach its fifth frame after the restore, so this wait is short. It must happen
    // before the thread object is destroyed, as destroying a joinable std::thread ends the
    // process.
    restorer.join();
    EXPECT_EQ(scene.frameCount(), 5);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // The bound is strict, so a frame cut to exactly 0.1 s fails as well as a longer one.
    for (float dt : dts) EXPECT_LT(dt, 0.1f) << "the 0.4 s away must not reach the game clock";
}

TEST_F(AppRun, FrameTimeIsMeasuredAndCutAtATenth) {
    app.options().frames = 40;
    onFrame([](int n) {
        // One frame of at least 0.25 s gives the cap something to cut. Coming at frame 20 of 40,
        // it also stays clear of the last 15 frames summed below.
        if (n == 20) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    });
    EXPECT_EQ(app.Run(scene), 0);
    // Checked first because max_element is dereferenced and dts.end() - 15 is formed below, and
    // both need enough entries.
    ASSERT_GE(dts.size(), 39u);
    EXPECT_FLOAT_EQ(*std::max_element(dts.begin(), dts.end()), engine::App::kMaxFrameDt);
    // This driver's vsync does not wait; once that is noticed the limiter holds frames to about
    // 1/60 s. A lower bound only, so a slow machine cannot fail it.
    const double last15 = std::accumulate(dts.end() - 15, dts.end(), 0.0);
    // Fifteen frames at 1/60 s are 0.25 s; with a tenth allowed for jitter, the sum must reach
    // 0.225 s.
    EXPECT_GE(last15, 0.9 * 15 / 60.0);
}

TEST_F(AppRun, F11AndAltReturnToggleFullscreenAndKeepTheChoice) {
    const std::string prefs = dir / "prefs.sqlite";
    // A file replaces the fixture's in-memory store, so that the second app can read the choice
    // back.
    engine::Prefs::Use(engine::PreferenceStore::Open(prefs));
    app.options().frames = 6;
    std::vector<int> kept;
    std::vector<bool> flagged;
    onFrame([&](int n) {
        // Both values are read before this frame's key is pushed, so each entry shows the keys of
        // earlier frames: 0 at first, 1 after F11, still 1 after the plain Return, 0 after left
        // Alt, 1 after right Alt, and 1 again in frame 6, as frame 5 pushes nothing.
        kept.push_back(engine::Prefs::Current().GetInt(engine::App::kFullscreenKey));
        // The desktop fullscreen flag contains the bit of exclusive fullscreen, so the masked
        // value is compared with the whole flag; a test for non-zero would accept either mode.
        if (SDL_Window* w = SDL_GetWindowFromID(1))
            flagged.push_back((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (n == 1) pushKey(SDLK_F11);
        if (n == 2) pushKey(SDLK_RETURN);  // without Alt: nothing
        if (n == 3) pushKey(SDLK_RETURN, KMOD_LALT);
        if (n == 4) pushKey(SDLK_RETURN, KMOD_RALT);
    });
    EXPECT_EQ(app.Run(scene), 0);
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(flagged, (std::vector<bool>{false, true, true, false, true, true}));

    // The next start (a new scene on the same file) opens in fullscreen.
    engine::Scene s2;
    // Opening the file again makes the second app depend on what was written to it, not on values
    // held by the first store.
    engine::Prefs::Use(engine::PreferenceStore::Open(prefs));
    engine::App a2;
    a2.options().logPath = dir / "fs.log";
    a2.options().frames = 1;
    bool startedFull = false;
    a2.SetFrameHook([&](engine::Scene&) {
        if (SDL_Window* w = SDL_GetWindowFromID(1)) startedFull = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    });
    EXPECT_EQ(a2.Run(s2), 0);
    EXPECT_TRUE(startedFull);
}

TEST_F(AppRun, InitLogsTheSeedAndWritesTheLogFile) {
    app.options().headless = true;
    app.options().frames = 1;
    // Neither folder exists yet, so the app has to make both before it can open the log.
    app.options().logPath = dir / "deep/folder/run.log";
    EXPECT_EQ(app.Run(scene), 0);
    EXPECT_TRUE(engine::Log::Contains("seed 7 (repeat with --seed 7)"));
    engine::Log::Init();  // closes the file so it can be read whole
    EXPECT_NE(twtest::ReadFile(dir / "deep/folder/run.log").find("seed 7"), std::string::npos);
}

TEST(AppLogPath, FollowsXdgStateHomeThenHome) {
    twtest::ScopedProduct product;
    const char* oldXdg = std::getenv("XDG_STATE_HOME");
    const char* oldHome = std::getenv("HOME");
    // setenv and unsetenv can invalidate what getenv returned, so the values are copied first. The
    // old pointers then only tell whether a variable was set at all.
    std::string xdg = oldXdg ? oldXdg : "", home = oldHome ? oldHome : "";
    setenv("XDG_STATE_HOME", "/state", 1);
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(engine::App::DefaultLogPath(), "/state/testbed/testbed.log");
    // A relative XDG_STATE_HOME is ignored as if it were unset, and the path falls back to
    // .local/state under HOME.
    setenv("XDG_STATE_HOME", "relative/ignored", 1);
    EXPECT_EQ(engine::App::DefaultLogPath(), "/home/u/.local/state/testbed/testbed.log");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(engine::App::DefaultLogPath(), "/home/u/.local/state/testbed/testbed.log");
    unsetenv("HOME");
    // With neither variable set there is no folder to build on, and the result is an empty path.
    EXPECT_EQ(engine::App::DefaultLogPath(), "");
    // Both variables are unset by now, so one that was not set before needs no further step.
    if (oldXdg) setenv("XDG_STATE_HOME", xdg.c_str(), 1);
    if (oldHome) setenv("HOME", home.c_str(), 1);
}

}  // namespace
