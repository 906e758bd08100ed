// The real `tintway` binary in a window on a private X server (Xvfb): it opens its start-up scene
// in a window titled "Tintway", draws, takes a click and the back key, survives, goes to the
// background and back, and closes with 0; losing its X server, it writes what its store holds.
// Skipped where Xvfb cannot start.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include <array>
#include <csignal>
#include <cstdio>
#include <set>

#include "Process.h"
#include "engine/app/App.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

using namespace std::chrono_literals;

std::string binary() { return std::string(TW_BINARY_DIR) + "/tintway"; }

class TintwayWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new twtest::VirtualDisplay("720x1280x24"); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        if (!display_->ok()) GTEST_SKIP() << "no virtual X display, so no window test: " << display_->why();
    }

    std::vector<std::string> env() const {
        // Under AddressSanitizer: the X11 and D-Bus libraries SDL loads leave a few blocks behind
        // and are unloaded by SDL_Quit, so they cannot be suppressed by name; leaks of our own
        // windowed code are checked in-process (RunTest), memory errors here still fail the run.
        const char* asan = std::getenv("ASAN_OPTIONS");
        return {"DISPLAY=" + display_->display(), "SDL_VIDEODRIVER=x11",
                std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0"};
    }

    // Runs an X tool on our display; its standard output, or nothing when it failed or timed out.
    std::optional<std::string> x(std::vector<std::string> argv, std::chrono::milliseconds timeout = 15s) const {
        auto r = twtest::RunCapture(std::move(argv), env(), timeout);
        if (r.code != 0) {
            ADD_FAILURE() << "X tool failed (" << (r.code ? std::to_string(*r.code) : "timed out") << "): " << r.err;
            return std::nullopt;
        }
        return r.out;
    }

    std::unique_ptr<twtest::Process> start(std::vector<std::string> extra = {}) {
        std::vector<std::string> argv{binary(), "--prefs", dir / "prefs.sqlite", "--log", dir / "tintway.log", "--seed", "3"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return std::make_unique<twtest::Process>(argv, twtest::Process::Options{env(), dir / "out", dir / "err", {}});
    }

    // The id of the window titled exactly "Tintway", once it exists.
    std::string waitForWindow() {
        auto out = x({"/usr/bin/xdotool", "search", "--sync", "--name", "^Tintway$"}, 20s);
        if (!out) return {};
        return out->substr(0, out->find('\n'));
    }

    std::string logText() const { return twtest::ReadFile(dir / "tintway.log"); }

    static twtest::VirtualDisplay* display_;
    twtest::TempDir dir;
};

twtest::VirtualDisplay* TintwayWindow::display_ = nullptr;

struct Capture {
    int w = 0, h = 0;
    std::set<uint32_t> colours;
};

Capture readCapture(const std::string& path) {
    Capture c;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return c;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return c;
    c.w = s->w;
    c.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int i = 0; i < s->w; ++i) c.colours.insert(row[i]);
    }
    SDL_FreeSurface(s);
    return c;
}

// Size and the colours of the four corner pixels of a PNG (RGBA bytes).
struct Corners {
    int w = 0, h = 0;
    std::vector<std::array<uint8_t, 3>> rgb;
};

Corners readCorners(const std::string& path) {
    Corners c;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return c;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return c;
    c.w = s->w;
    c.h = s->h;
    for (auto [x, y] : {std::pair{3, 3}, {s->w - 4, 3}, {3, s->h - 4}, {s->w - 4, s->h - 4}}) {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        c.rgb.push_back({p[0], p[1], p[2]});
    }
    SDL_FreeSurface(s);
    return c;
}

TEST_F(TintwayWindow, EveryWindowModeIsDrawnOverTheWholeDrawable) {
    // The board camera's background: every corner of a whole frame shows it (a level, so what the
    // screens draw does not matter here). The frame has the size of the window as the X server has
    // it (fullscreen when a window manager grants it; this display has none, so the window stays
    // 540 x 960 and the game must draw for that).
    const std::array<uint8_t, 3> bg{49, 77, 121};
    const std::string shot = dir / "shot.png";
    auto geometry = [&](const std::string& win) {
        auto g = x({"/usr/bin/xdotool", "getwindowgeometry", "--shell", win});
        std::pair<int, int> wh{0, 0};
        if (!g) return wh;
        std::sscanf(g->c_str() + g->find("WIDTH="), "WIDTH=%d", &wh.first);
        std::sscanf(g->c_str() + g->find("HEIGHT="), "HEIGHT=%d", &wh.second);
        return wh;
    };
    auto expectWhole = [&](std::pair<int, int> wh, const char* what) {
        const Corners c = readCorners(shot);
        EXPECT_EQ(c.w, wh.first) << what;
        EXPECT_EQ(c.h, wh.second) << what;
        for (const auto& px : c.rgb)
            EXPECT_EQ(px, bg) << what << ": a corner is not the scene's background (" << shot << ")";
    };
    auto run = [&](std::vector<std::string> flags, int presses, const char* what) {
        flags.insert(flags.end(), {"--level", "1", "--screenshot", shot});
        // Every fullscreen request is refused here (no window manager): wait for the game to give
        // each one up rather than for a fixed time, which a loaded machine can outrun. The log
        // file goes on across the runs, so count from here.
        size_t before = 0;
        auto refusals = [&] {
            const std::string log = logText();
            size_t n = 0;
            for (size_t at = log.find("staying windowed"); at != std::string::npos; at = log.find("staying windowed", at + 1))
                ++n;
            return n - before;
        };
        before = refusals();
        for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"})
            std::filesystem::remove(dir / f);  // each run from a new profile: no kept window mode
        auto app = start(flags);
        const std::string win = waitForWindow();
        ASSERT_FALSE(win.empty());
        auto settle = [&](size_t wanted) {
            for (int i = 0; i < 200 && refusals() < wanted; ++i) std::this_thread::sleep_for(50ms);
            std::this_thread::sleep_for(200ms);  // a frame or two at the size it fell back to
            return refusals() >= wanted;
        };
        if (presses == 0) {
            ASSERT_TRUE(settle(1)) << what;
        }
        std::this_thread::sleep_for(1200ms);  // past the first frame: a level's art is slow to rasterise in sanitised builds
        for (int i = 0; i < presses; ++i) {
            ASSERT_TRUE(x({"/usr/bin/xdotool", "windowfocus", "--sync", win}));
            ASSERT_TRUE(x({"/usr/bin/xdotool", "key", "F11"}));
            ASSERT_TRUE(settle(static_cast<size_t>(i + 1))) << what << ": press " << i + 1;
        }
        const auto wh = geometry(win);
        app->Signal(SIGTERM);
        ASSERT_EQ(app->Wait(15s), 0) << twtest::ReadFile(dir / "err");
        expectWhole(wh, what);
    };
    run({"--fullscreen"}, 0, "--fullscreen");
    run({}, 1, "F11");
    run({}, 2, "F11 twice");
}

// A new player clicks through the start-up screens into level 1, as a player would: the splash,
// the privacy consent (its agree control found by the headless game, which lays the screens out
// the same way), the sign-in of the desktop bridge, and the first level starting by itself.
TEST_F(TintwayWindow, ANewPlayerClicksThroughTheConsentIntoLevelOne) {
    {
        std::ofstream(dir / "where.txt") << "wait 2.2\nwhere OnBtnAgree\n";
    }
    const auto where = twtest::RunCapture(
        {std::string(TW_BINARY_DIR) + "/tintway-sim", "--app", "--script", dir / "where.txt"}, env(), 60s);
    ASSERT_EQ(where.code, 0) << where.err;
    float rx = 0, ry = 0;
    ASSERT_EQ(std::sscanf(where.out.c_str() + where.out.find("\"x\""), "\"x\":%f,\"y\":%f", &rx, &ry), 2) << where.out;
    // The window is the reference screen at half size.
    const std::string px = std::to_string(static_cast<int>(rx / 2)), py = std::to_string(static_cast<int>(ry / 2));

    auto app = start();
    const std::string win = waitForWindow();
    ASSERT_FALSE(win.empty()) << twtest::ReadFile(dir / "err");
    // The console (standard error) is written at once; the log file is flushed later.
    auto logged = [&](const char* text) { return twtest::ReadFile(dir / "err").find(text) != std::string::npos; };
    // Clicks land on the splash (which takes them and does nothing) until the consent is up.
    for (int i = 0; i < 60 && !logged("first game:"); ++i) {
        ASSERT_TRUE(x({"/usr/bin/xdotool", "mousemove", "--window", win, px, py, "click", "1"}));
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_TRUE(logged("first game:")) << twtest::ReadFile(dir / "err");
    for (int i = 0; i < 40 && !logged("level 1 on the board"); ++i) std::this_thread::sleep_for(250ms);
    EXPECT_TRUE(logged("level 1 on the board")) << twtest::ReadFile(dir / "err");
    EXPECT_TRUE(app->Running()) << twtest::ReadFile(dir / "err");
    app->Signal(SIGTERM);
    EXPECT_EQ(app->Wait(15s), 0) << twtest::ReadFile(dir / "err");
}

TEST_F(TintwayWindow, OpensDrawsTakesAClickAndClosesCleanly) {
    auto app = start();
    ASSERT_TRUE(app->started());
    const std::string win = waitForWindow();
    ASSERT_FALSE(win.empty()) << "no window titled Tintway; stderr:\n" << twtest::ReadFile(dir / "err");

    auto geometry = x({"/usr/bin/xdotool", "getwindowgeometry", win});
    ASSERT_TRUE(geometry);
    EXPECT_NE(geometry->find("Geometry: 540x960"), std::string::npos) << *geometry;

    std::this_thread::sleep_for(500ms);  // a few frames
    ASSERT_TRUE(x({"/usr/bin/xdotool", "mousemove", "--window", win, "270", "480", "click", "1"}));
    ASSERT_TRUE(x({"/usr/bin/xdotool", "windowfocus", "--sync", win}));
    ASSERT_TRUE(x({"/usr/bin/xdotool", "key", "Escape"}));
    std::this_thread::sleep_for(300ms);

    // What is on the screen inside the window, as the X server has it.
    const std::string shot = std::string(TW_BINARY_DIR) + "/tintway-smoke.png";  // kept for a look
    ASSERT_TRUE(x({"/usr/bin/import", "-window", win, "png:" + shot}));
    const Capture cap = readCapture(shot);
    EXPECT_EQ(cap.w, 540);
    EXPECT_EQ(cap.h, 960);
    // Drawn: at least the scene's own background, not the X server's empty black.
    EXPECT_TRUE(cap.colours.size() >= 2 || !cap.colours.count(0xFF000000u)) << "nothing was drawn (" << shot << ")";

    EXPECT_TRUE(app->Running()) << "tintway ended early; stderr:\n" << twtest::ReadFile(dir / "err");
    app->Signal(SIGTERM);
    EXPECT_EQ(app->Wait(15s), 0) << "stderr:\n" << twtest::ReadFile(dir / "err");

    const std::string log = logText();
    EXPECT_NE(log.find("pointer down at window (270, 480)"), std::string::npos) << log;
    EXPECT_NE(log.find("first frame presented"), std::string::npos) << log;
    EXPECT_NE(log.find("back key: "), std::string::npos) << "Escape did not reach the game:\n" << log;
    EXPECT_NE(log.find("signal 15: closing"), std::string::npos) << log;
}

TEST_F(TintwayWindow, HidingTheWindowPausesAndShowingItResumes) {
    auto app = start();
    const std::string win = waitForWindow();
    ASSERT_FALSE(win.empty());
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(x({"/usr/bin/xdotool", "windowunmap", "--sync", win}));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(x({"/usr/bin/xdotool", "windowmap", "--sync", win}));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(app->Running());
    app->Signal(SIGTERM);
    EXPECT_EQ(app->Wait(15s), 0);

    const std::string log = logText();
    const auto paused = log.find("application paused");
    const auto resumed = log.find("application resumed");
    ASSERT_NE(paused, std::string::npos) << log;
    ASSERT_NE(resumed, std::string::npos) << log;
    EXPECT_LT(paused, resumed);
    EXPECT_EQ(log.find("application paused", paused + 1), std::string::npos) << "paused twice:\n" << log;
}

TEST_F(TintwayWindow, F11GoesFullscreenAndTheNextStartRemembers) {
    {
        auto app = start();
        const std::string win = waitForWindow();
        ASSERT_FALSE(win.empty());
        ASSERT_TRUE(x({"/usr/bin/xdotool", "windowfocus", "--sync", win}));
        ASSERT_TRUE(x({"/usr/bin/xdotool", "key", "F11"}));
        std::this_thread::sleep_for(500ms);
        app->Signal(SIGTERM);
        ASSERT_EQ(app->Wait(15s), 0);
    }
    {
        auto prefs = engine::PreferenceStore::Open(dir / "prefs.sqlite");
        EXPECT_EQ(prefs->GetInt(engine::App::kFullscreenKey), 1);
    }
    auto app = start();
    const std::string win = waitForWindow();
    ASSERT_FALSE(win.empty());
    std::this_thread::sleep_for(300ms);
    app->Signal(SIGTERM);
    ASSERT_EQ(app->Wait(15s), 0);
    EXPECT_NE(logText().find(", fullscreen"), std::string::npos) << logText();
}

}  // namespace

namespace {

// The X server goes away under a running game whose store holds values it could not write yet
// (another process held the file's lock when they were made): they reach the file before the
// game ends, with status 1.
TEST(TintwayDisplayLost, WritesWhatTheStoreHoldsBeforeEnding) {
    auto display = std::make_unique<twtest::VirtualDisplay>("720x1280x24");
    if (!display->ok()) GTEST_SKIP() << "no virtual X display: " << display->why();
    twtest::TempDir dir;
    const std::string prefs = dir / "prefs.sqlite";
    engine::PreferenceStore::Open(prefs).reset();  // a sound, empty store
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(prefs.c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const char* asan = std::getenv("ASAN_OPTIONS");
    twtest::Process game({binary(), "--prefs", prefs, "--log", dir / "tintway.log", "--seed", "3"},
                         {{"DISPLAY=" + display->display(), "SDL_VIDEODRIVER=x11",
                           std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0"},
                          dir / "out", dir / "err", {}});
    auto logged = [&](const char* what) { return twtest::ReadFile(dir / "tintway.log").find(what) != std::string::npos; };
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (game.Running() && !(logged("holding changes in memory") && logged("first frame presented")) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(logged("holding changes in memory")) << twtest::ReadFile(dir / "tintway.log");
    ASSERT_TRUE(logged("first frame presented"));
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);

    display.reset();
    EXPECT_EQ(game.Wait(20s), std::optional<int>(1));
    EXPECT_TRUE(logged("the connection to the display was lost"));
    auto store = engine::PreferenceStore::Open(prefs);
    EXPECT_EQ(store->GetInt("hw_gamelevel"), 1) << "the new profile was written";
    EXPECT_EQ(store->GetInt("hw_levelHP"), 5);
}

}  // namespace
