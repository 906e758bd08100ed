/*
 * Runs coroutines in frame-sized steps: Start takes over a coroutine and runs it to its first
 * wait, and Resume steps those whose wait is over. Coroutine and scheduler meet in RoutineState,
 * where an awaiter records the wait and the handle to resume. Nested routines share the outer
 * one's state and pass control directly between parent and child. The scheduler destroys only the
 * root frame; a nested frame goes with the Routine object that holds it.
 */
#include "engine/routine/Routine.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// A nested routine hands control straight back to its awaiter. Only the outermost has no
// continuation, so only it marks the state done; its frame stays suspended until finish() destroys
// it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

// The child takes the parent's state, so its waits are recorded where the scheduler looks.
// Returning its handle starts it within the same step.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = h_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->current = h_;
    return h_;
}

bool RoutineHandle::running() const {
    auto s = s_.lock();
    return s && !s->stopped && !s->done;
}

void NextFrame::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->current = h;
    s->wait = RoutineState::Wait::Frame;
    s->waitFrame = s->scheduler->frame();
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->current = h;
    s->wait = RoutineState::Wait::Seconds;
    s->waitFrame = s->scheduler->frame();
    // Counted from the clock last set by Resume or SetClock.
    s->waitBegin = s->scheduler->now();
    s->waitSeconds = seconds;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine r) {
    auto h = r.release();
    if (!h) return {};
    // This local reference keeps the state alive through step() even if the body calls StopAll,
    // which may clear the list.
    auto s = std::make_shared<RoutineState>();
    s->scheduler = this;
    s->owner = owner;
    s->ownerRef = Ref<Component>(owner);
    s->root = h;
    s->current = h;
    // Must precede step(), because the first wait finds the state through the promise.
    h.promise().state = s.get();
    states_.push_back(s);
    RoutineHandle handle{s};
    step(*s);  // the body runs at once, up to its first wait
    return handle;
}

void RoutineScheduler::step(RoutineState& s) {
    // While this is set, the stop methods only mark the state: destroying a coroutine that is
    // executing is undefined behaviour.
    s.running = true;
    s.wait = RoutineState::Wait::None;
    s.current.resume();
    s.running = false;
    if (s.done || s.stopped) finish(s);
}

void RoutineScheduler::finish(RoutineState& s) {
    if (s.root) {
        // Both handles are cleared before destroy(), since destructors in the frame may call the
        // scheduler again and must find nothing left to destroy.
        auto r = s.root;
        s.root = {};
        s.current = {};
        r.destroy();
    }
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
    auto s = h.lock();
    if (!s || s->done || s->stopped) return;
    s->stopped = true;
    if (!s->running) finish(*s);  // a running routine is torn down when it next suspends
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    // Index loop: destroying a frame may start or stop other routines.
    for (size_t i = 0; i < states_.size(); ++i) {
        auto s = states_[i];
        if (s->owner == owner && !s->stopped && !s->done) {
            s->stopped = true;
            if (!s->running) finish(*s);
        }
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < states_.size(); ++i) {
        auto s = states_[i];
        if (!s->stopped && !s->done) {
            s->stopped = true;
            if (!s->running) finish(*s);
        }
    }
    // While Resume walks the list it drops the stopped entries itself.
    if (!resuming_) states_.clear();
}

void RoutineScheduler::Resume(double now, long long frame) {
    now_ = now;
    frame_ = frame;
    // Keeps StopAll from clearing the list, so the indexes below stay valid.
    resuming_ = true;
    const size_t n = states_.size();  // routines started during this phase wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        auto s = states_[i];
        if (s->stopped || s->done || !s->root) continue;
        if (!s->ownerRef) {  // owner gone without a stop: end quietly
            s->stopped = true;
            finish(*s);
            continue;
        }
        bool ready = false;
        switch (s->wait) {
            case RoutineState::Wait::Frame: ready = frame > s->waitFrame; break;
            case RoutineState::Wait::Seconds:
                // The 1e-9 absorbs rounding: ten steps of 0.1 sum to 0.9999999999999999, which
                // still ends a one-second wait.
                ready = frame > s->waitFrame && (now - s->waitBegin) >= s->waitSeconds - 1e-9;
                break;
            case RoutineState::Wait::None: break;
        }
        if (ready) step(*s);
    }
    resuming_ = false;
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [](const auto& s) { return (s->stopped || s->done) && !s->running; }),
                  states_.end());
}

// Ended entries may stay listed until the next Resume, so they are filtered out here.
size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(states_.begin(), states_.end(),
                                             [](const auto& s) { return !s->stopped && !s->done; }));
}

}  // namespace engine
