/*
 * Turns SDL events and scripted calls into pointer and back-key state that stays steady for a
 * whole frame. The feeding calls only queue changes in the current scene's context. InputLatch
 * runs BeginFrame before the components update, which moves queued changes into the flags and
 * position the getters read. Without that latch in the scene, or direct calls to BeginFrame, fed
 * events stay queued and the getters never change.
 */
#include "engine/input/Input.h"

#include <vector>

#include "engine/core/Scene.h"

namespace engine {
namespace {

struct Event {
    enum Kind { Down, Move, Up } kind;
    Vec2 pos;
};

struct State {
    std::vector<Event> queue;  // [head, end) waits; storage is reused, so a frame allocates nothing
    size_t head = 0;
    bool held = false;
    bool down = false;
    bool up = false;
    Vec2 pos{};
    SDL_FingerID finger = 0;
    // Tracks the finger as its events arrive, so it can differ from held, which changes only when
    // the queue is applied.
    bool fingerDown = false;
    int backQueued = 0;  // presses not yet applied
    bool backDown = false;
};

// The pointer of the current scene (a scene's input is its own).
State& st() { return Context::Current().Get<State>(); }

// Made through OwnedSystem, so attaching twice to one scene still latches once per frame; a second
// latch would use up two presses or releases in a frame.
class InputLatch : public SceneSystem {
public:
    explicit InputLatch(Scene&) {}
    void BeforeUpdate() override { Input::BeginFrame(); }
};

}  // namespace

bool Input::GetMouseButtonDown(int b) { return b == 0 && st().down; }
bool Input::GetMouseButton(int b) { return b == 0 && st().held; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && st().up; }
Vec2 Input::mousePosition() { return st().pos; }
int Input::touchCount() { return st().held ? 1 : 0; }
bool Input::GetKeyDown(Key k) { return k == Key::Back && st().backDown; }

void Input::PointerDown(Vec2 p) { st().queue.push_back({Event::Down, p}); }
void Input::PointerMove(Vec2 p) { st().queue.push_back({Event::Move, p}); }
void Input::PointerUp(Vec2 p) { st().queue.push_back({Event::Up, p}); }
void Input::KeyPress(Key k) {
    if (k == Key::Back) ++st().backQueued;
}

void Input::BeginFrame() {
    auto& s = st();
    // These last one frame, while held carries over until a release is applied.
    s.down = s.up = false;
    s.backDown = s.backQueued > 0;
    if (s.backDown) --s.backQueued;
    // Moves are applied up to and including the next press or release; that one ends the frame.
    while (s.head < s.queue.size()) {
        // Copied, not referenced, because the clear below destroys the queued element.
        Event e = s.queue[s.head++];
        if (s.head == s.queue.size()) {
            s.queue.clear();
            s.head = 0;
        }
        s.pos = e.pos;
        // A press while already held only moves the pointer and the loop goes on. With Down, Move,
        // Up queued, the first frame takes Down and the next takes both Move and Up, so the
        // release is seen at its final position.
        if (e.kind == Event::Down && !s.held) {
            s.held = true;
            s.down = true;
            break;
        }
        if (e.kind == Event::Up && s.held) {
            s.held = false;
            s.up = true;
            break;
        }
    }
}

void Input::OnOutputResized(int /*oldW*/, int oldH, int /*w*/, int h) {
    auto& s = st();
    const float dy = static_cast<float>(h - oldH);
    s.pos.y += dy;
    // Entries before head are already applied. Growing from 600 to 800 adds 200, so a point at y
    // 500 goes to 700, still 100 below the top.
    for (size_t i = s.head; i < s.queue.size(); ++i) s.queue[i].pos.y += dy;
}

void Input::HandleSDLEvent(const SDL_Event& e, int outW, int outH, int winW, int winH) {
    auto& s = st();
    const float sx = winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1.0f;
    const float sy = winH > 0 ? static_cast<float>(outH) / static_cast<float>(winH) : 1.0f;
    // Scales to output pixels, then flips y: with an output 1200 high and a window 600 high,
    // window y 100 becomes 1200 - 200 = 1000.
    auto fromWindow = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * sx, static_cast<float>(outH) - static_cast<float>(y) * sy};
    };
    auto fromFinger = [&](float x, float y) {  // normalised 0..1 over the window
        return Vec2{x * static_cast<float>(outW), static_cast<float>(outH) - y * static_cast<float>(outH)};
    };
    switch (e.type) {
        case SDL_KEYDOWN:
            // Android's back key arrives as AC_BACK; keyboards have Escape.
            if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                  e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_AC_BACK))
                KeyPress(Key::Back);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                PointerDown(fromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                PointerUp(fromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) PointerMove(fromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            // Further fingers are ignored until the tracked one lifts, and one already resting on
            // the screen does not take over then.
            if (!s.fingerDown) {
                s.fingerDown = true;
                s.finger = e.tfinger.fingerId;
                PointerDown(fromFinger(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (s.fingerDown && e.tfinger.fingerId == s.finger) PointerMove(fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (s.fingerDown && e.tfinger.fingerId == s.finger) {
                s.fingerDown = false;
                PointerUp(fromFinger(e.tfinger.x, e.tfinger.y));
            }
            break;
        default: break;
    }
}

void Input::Attach(Scene& scene) { scene.OwnedSystem<InputLatch>(); }

// Also drops queued events and the tracked finger, so a finger still on the screen is ignored
// until a new touch begins.
void Input::Reset() { st() = State{}; }

}  // namespace engine
