/*
 * Plays an edited board in a simulated game world of its own. The constructor writes the records
 * out as level text, reads them back through the loader, builds the map and frames the camera; a
 * failure on the way sets error_, which state() reports as Failed and which turns Frame() into a
 * no-op. In play, Frame() lets step() feed queued script lines to the pointer, then advances the
 * world. Scripted and hand-made drags both go through pointer(), with the session's scene put in
 * use first.
 */
#include "authoring/editor/PlaySession.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "authoring/layout/LayoutScene.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Mgr/MapMgr.h"
#include "game/Shape/LevelConfigReader.h"
#include "game/Shape/LevelConfigWriter.h"
#include "tools/sim/SimWorld.h"

using namespace engine;

namespace authoring {

namespace {
constexpr int kDown = 0, kMove = 1, kUp = 2;
}

// world_ is made before the first early return, so the other methods can reach it even when error_
// is set.
PlaySession::PlaySession(const LevelConfig& config, int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    SimOptions o;
    o.screenWidth = width_;
    o.screenHeight = height_;
    world_ = std::make_unique<SimWorld>(o);
    Scene::Use use(world_->scene());
    MapMgr* m = world_->map();
    if (!m) {
        error_ = "the board scene has no level manager";
        return;
    }
    // The game reads files, not records: go through the text and the loader, so a board the game
    // would refuse is refused here with the loader's reason.
    Log::ClearRecent();
    auto record = ParseLevelConfig(WriteLevelConfig(config), config.ID);
    if (!record) {
        const auto lines = Log::Recent();
        error_ = "the game refuses this level: " + (lines.empty() ? std::string("see the log") : lines.back().text);
        return;
    }
    // Copied out now because the next line moves the record away; frameCamera() needs both sizes
    // here and again after a resize.
    boardW_ = record->Width;
    boardH_ = record->Height;
    m->InitMapFromRecord(std::move(record), config.ID > 0 ? config.ID : 1);
    if (!world_->board()) {
        error_ = "the game could not build this board (see the log)";
        return;
    }
    frameCamera();
    world_->Frame();  // the board's first frame: its pieces take their places
}

void PlaySession::frameCamera() {
    Scene::Use use(world_->scene());
    if (Camera* cam = Camera::main()) FrameBoardCamera(*cam, boardW_, boardH_);
}

PlaySession::~PlaySession() = default;

PlaySession::State PlaySession::state() const {
    if (!error_.empty()) return State::Failed;
    const MapMgr* m = world_->map();
    if (!m) return State::Failed;
    if (m->gameRunState == GameRunState::Win) return State::Won;
    if (m->gameRunState == GameRunState::Lose) return State::Lost;
    return State::Playing;
}

double PlaySession::secondsLeft() const {
    const MapMgr* m = world_->map();
    return m ? m->GameRunTime : 0;
}

int PlaySession::blocksLeft() const {
    const LevelsEntity* b = world_->board();
    if (!b) return 0;
    int n = 0;
    for (const auto& o : b->cShapeObject) n += o ? 1 : 0;
    return n;
}

void PlaySession::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    {
        Scene::Use use(world_->scene());
        Screen::SetSize(width_, height_);
    }
    // After a refused level the board size is still 0 by 0, so only the viewport size is taken
    // over.
    if (error_.empty()) frameCamera();
}

// Expects points with y running up, so callers flip editor pixels first: at height 600, pixel y
// 100 arrives as 500.
void PlaySession::pointer(int kind, Vec2 screen) {
    Scene::Use use(world_->scene());
    if (kind == kDown) Input::PointerDown(screen);
    else if (kind == kMove) Input::PointerMove(screen);
    else Input::PointerUp(screen);
}

// The editor's pixels run down from the top; the game's screen points run up from the bottom.
void PlaySession::PointerDown(Vec2 p) { pointer(kDown, {p.x, static_cast<float>(height_) - p.y}); }
void PlaySession::PointerMove(Vec2 p) { pointer(kMove, {p.x, static_cast<float>(height_) - p.y}); }
void PlaySession::PointerUp(Vec2 p) { pointer(kUp, {p.x, static_cast<float>(height_) - p.y}); }

Vec2 PlaySession::BoardToPixel(Vec2 board) const {
    Scene::Use use(world_->scene());
    Camera* cam = Camera::main();
    if (!cam) return board;
    const Vec3 s = cam->WorldToScreenPoint({board.x, board.y, 0});
    return {s.x, static_cast<float>(height_) - s.y};
}

void PlaySession::QueueScript(const std::string& lines) {
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') queue_.push_back(line);
}

// Plays the next piece of the queued script inside this frame.
void PlaySession::step() {
    auto boardToScreen = [&](Vec2 b) {
        const Vec2 px = BoardToPixel(b);
        return Vec2{px.x, static_cast<float>(height_) - px.y};
    };
    // A wait or move in progress uses up the frame before the queue is read, so the two counters
    // are not running together.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (moveFrames_ > 0) {
        ++moveDone_;
        // Measured from the fixed start, not added up step by step, so rounding does not build up
        // and the last frame has fraction 1.
        at_ = from_ + (to_ - from_) * (static_cast<float>(moveDone_) / static_cast<float>(moveFrames_));
        pointer(kMove, boardToScreen(at_));
        if (moveDone_ >= moveFrames_) moveFrames_ = moveDone_ = 0;
        return;
    }
    // Lines that take no time, such as "frames 0" or an unknown word, are dropped and the next one
    // is tried in the same frame.
    while (!queue_.empty()) {
        std::istringstream in(queue_.front());
        queue_.pop_front();
        std::string cmd;
        in >> cmd;
        if (cmd == "down") {
            float x = 0, y = 0;
            in >> x >> y;
            at_ = {x, y};
            pointer(kDown, boardToScreen(at_));
            return;
        }
        if (cmd == "move") {
            float x = 0, y = 0, s = 0;
            in >> x >> y >> s;
            from_ = at_;
            to_ = {x, y};
            // 0.5 s gives 30 frames; a missing or zero duration gives 1, a jump to the target.
            moveFrames_ = std::max(1, static_cast<int>(std::lround(s * 60.0)));
            moveDone_ = 0;
            // With moveFrames_ now above 0, this one nested call plays the first motion in the
            // current frame.
            step();
            return;
        }
        if (cmd == "up") {
            pointer(kUp, boardToScreen(at_));
            return;
        }
        if (cmd == "frames") {
            int n = 0;
            in >> n;
            if (n > 0) {
                // The current frame counts as the first: "frames 3" leaves 2 to wait.
                waitFrames_ = n - 1;
                return;
            }
        }
    }
}

void PlaySession::Frame() {
    if (!error_.empty()) return;
    // Pointer input goes in before the world advances, so this frame already sees it.
    step();
    world_->Frame();
}

void PlaySession::Render(Renderer& renderer) { renderer.Render(world_->scene()); }

}  // namespace authoring
