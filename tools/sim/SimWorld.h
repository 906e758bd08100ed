#pragma once
// A headless game world holding one board: the real game objects stepped with fixed 1/60 s
// frames, a pointer driven in board units, JSON dumps of the board's state, and screenshots.
// Used by tintway-sim and by the play tests.
//
// In app mode the world is the game's whole start-up scene instead, as `tintway` runs it (the
// screens, GameMgr, the desktop simulation of sign-in and adverts), driven through the UI: taps
// on named elements or reference-screen points, and the back key.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Scene;
class Renderer;
}  // namespace engine
class MapMgr;
class LevelsEntity;

struct SimOptions {
    int level = 0;              // Config/level<N>
    std::string levelFile;      // or a level file by path
    uint32_t seed = 1;
    std::string prefs;          // empty: an in-memory profile
    int screenWidth = 1080;     // the portrait phone screen the camera frames
    int screenHeight = 1920;
    bool app = false;           // the start-up scene instead of one level
};

class SimWorld {
public:
    explicit SimWorld(const SimOptions& options);
    ~SimWorld();
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    // Builds the level; false (the reason logged) when it could not be read. In app mode there is
    // nothing to load: GameMgr opens the screens at the first frame.
    bool Load();
    bool app() const { return options_.app; }

    void Frame();
    void Frames(int n);
    void Seconds(double s);
    // Pointer in board (world) units.
    void Down(engine::Vec2 p);
    void MoveTo(engine::Vec2 p);
    void Up();
    // A straight move over `seconds`, one step per frame (at least one frame).
    void Drag(engine::Vec2 to, double seconds);
    engine::Vec2 pointer() const { return pointer_; }

    // UI, in output pixels (origin bottom-left): a press in one frame and its release in the next.
    void TapScreen(engine::Vec2 screen);
    // Taps the centre of the topmost active UI element named `name`; false when there is none.
    bool Tap(const std::string& name);
    // The centre of that element in output pixels; false when there is none.
    bool CentreOf(const std::string& name, engine::Vec2& screen) const;
    // A point of the 1080 x 1920 reference screen (origin top-left) through the canvas's placement,
    // and back.
    engine::Vec2 ReferenceToScreen(engine::Vec2 reference) const;
    engine::Vec2 ScreenToReference(engine::Vec2 screen) const;
    // The back key, pressed for one frame.
    void Back();

    // One line of JSON: time, run state, blocks and doors; in app mode also the open panels in
    // drawing order ("screens"), the strings their active labels show ("texts", in drawing
    // order), the notice's text or null ("toast") and the profile ("profile":
    // every stored key, named without the "hw_" prefix).
    std::string Dump() const;
    bool Screenshot(const std::string& path);

    engine::Scene& scene() { return *scene_; }
    MapMgr* map() const;
    LevelsEntity* board() const;
    double time() const;

private:
    void pointerEvent(int kind, engine::Vec2 p);
    SimOptions options_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Vec2 pointer_{};
};

// The state of a scene running the game as one line of JSON (SimWorld::Dump; `app`: the whole
// start-up scene, with its screens, notice and profile), and the centre in output pixels of the
// topmost active UI element named `name` (false when none): for any host of the game scene.
std::string DumpGameState(engine::Scene& scene, bool app);
bool UiElementCentre(engine::Scene& scene, const std::string& name, engine::Vec2& screen);

// Runs script lines (down X Y, move X Y [SECONDS], up, wait SECONDS, frames N, dump,
// screenshot PATH, tap NAME, tap-at X Y, where NAME, back, setting NAME VALUE, expect MEMBER VALUE,
// # comments); dumps go to `out`, and a final dump at the end. Returns 0, or 2 with `error` naming
// the line that could not be read or run, or the expectation that did not hold.
int RunScript(SimWorld& world, std::istream& script, std::ostream& out, std::string& error);
