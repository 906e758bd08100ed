#pragma once
// The board being edited, played in the real game code inside the editor: a board scene of its
// own (level manager, an in-memory profile, the scripted platform) built from the editor's
// records, driven by the editor's pointer, drawn into the editor's viewport, framed as the editor
// frames the board (not as a phone's portrait column), so the board keeps its size in play. It can also play a
// list of drags by itself, one frame at a time (the solver's solution, step by step).
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/Shape/LevelConfig.h"

namespace engine {
class Renderer;
}
class SimWorld;

namespace authoring {

class PlaySession {
public:
    enum class State { Playing, Won, Lost, Failed };

    // Builds the board of `config` on a viewport of width x height pixels. state() is Failed
    // (and the reason in error()) when the game refuses the records.
    PlaySession(const LevelConfig& config, int width, int height);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    State state() const;
    const std::string& error() const { return error_; }
    double secondsLeft() const;  // the level's countdown
    int blocksLeft() const;      // blocks still on the board, grey ones included

    // Viewport pixels, origin top-left (as the editor's UI gives them).
    void Resize(int width, int height);
    void PointerDown(engine::Vec2 pixel);
    void PointerMove(engine::Vec2 pixel);
    void PointerUp(engine::Vec2 pixel);
    // A board position as a viewport pixel (origin top-left), for overlays.
    engine::Vec2 BoardToPixel(engine::Vec2 board) const;

    // Queues one drag as tintway-sim script lines ("down X Y", "move X Y SECONDS", "up",
    // "frames N"); Frame() plays them, one frame of pointer motion at a time.
    void QueueScript(const std::string& lines);
    bool busy() const { return !queue_.empty() || moveFrames_ > 0 || waitFrames_ > 0; }

    // One 1/60 s frame of the game.
    void Frame();
    // Draws the board into the renderer's current target.
    void Render(engine::Renderer& renderer);

private:
    void pointer(int kind, engine::Vec2 screen);
    void frameCamera();
    void step();
    std::unique_ptr<SimWorld> world_;
    std::string error_;
    int width_ = 0, height_ = 0;
    int boardW_ = 0, boardH_ = 0;
    std::deque<std::string> queue_;
    engine::Vec2 from_{}, to_{}, at_{};
    int moveFrames_ = 0, moveDone_ = 0, waitFrames_ = 0;
};

}  // namespace authoring
