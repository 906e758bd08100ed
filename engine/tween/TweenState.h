#pragma once
// What the Tween and Sequence handles point at; only engine/tween uses these.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::detail {

// What the manager drives: a tween or a sequence playing on its own.
struct Playable {
    virtual ~Playable() = default;

    std::shared_ptr<LifeToken> life;  // null: no target to outlive
    const Lived* target = nullptr;
    std::string tag;
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;

    bool killed = false;
    bool owned = false;  // inside a sequence, which drives it from then on
    float waited = 0;    // of the delay
    std::int64_t loop = 0;  // the loop being played, counted whole
    float pos = 0;          // seconds into that loop

    bool targetAlive() const { return !life || life->alive; }
    bool endless() const { return loops < 0; }
    int loopCount() const { return loops < 1 ? 1 : loops; }
    bool backwards() const { return loopType == LoopType::Yoyo && (loop & 1) != 0; }
    // Eats the delay; returns the part of dt left to play (negative: still waiting).
    float pastDelay(float dt);
    // Ends now; with `notify`, OnComplete fires once when the target is still alive.
    virtual void End(bool notify);

    virtual void Advance(float dt) = 0;
    virtual void Complete() = 0;
};

struct TweenState : Playable {
    float duration = 0;
    Ease ease = Ease::OutQuad;
    bool captured = false;  // the start value has been read
    bool firing = false;    // its OnComplete is running in place (inside a sequence)

    virtual void Capture() {}
    virtual void Apply(float /*eased*/) {}

    // Delay plus every loop; inside a sequence an endless tween counts as one loop.
    float total() const;
    // Writes the value for `loopIndex` at progress p (0..1) of that loop.
    void show(std::int64_t loopIndex, float p);
    // Places the tween at local time t (delay included), clamped to [0, total()]; for sequences.
    void placeAt(float t);

    void Advance(float dt) override;
    void Complete() override;
};

struct SequenceState : Playable {
    struct Child {
        float start = 0;
        std::shared_ptr<TweenState> tween;  // null for a callback
        std::function<void()> callback;
        float shown = -1;  // child time last written this loop; -1: not yet
    };
    // A point in a loop where something fires: a callback or the end of a child tween.
    struct Event {
        float at;
        size_t child;
    };
    std::vector<Child> children;
    std::vector<Event> events;  // built on first play, by time
    float lastStart = 0;        // where Join places the next tween
    float length = 0;           // one loop, fixed on first play
    bool started = false;
    size_t cursor = 0;  // events fired this loop (from the end when playing backwards)

    float Duration() const;
    void begin();
    void startLoop();
    // Plays this loop up to `played` seconds into it, firing what it passes.
    void playTo(float played);
    void showChildren(float s, bool onlyStartedBefore);
    void fire(const Event& e);
    bool tweensAllDead() const;

    void End(bool notify) override;
    void Advance(float dt) override;
    void Complete() override;
};

}  // namespace engine::detail
