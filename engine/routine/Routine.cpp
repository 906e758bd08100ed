/*
 * Runs coroutines cooperatively, stepping each one from its scheduler once the frame or time it
 * waits for has come. Start runs a body at once up to its first wait; the wait awaiters then
 * record in the shared RoutineState what to wait for and which frame to resume, and Resume checks
 * those records. Nested routines share the root's state and hand control to each other directly,
 * without passing through the scheduler. Small allocations are recycled through per-thread free
 * lists.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <utility>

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

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A finished child jumps straight back into the parent awaiting it; only a routine without a
    // parent marks the whole state done.
    if (p.continuation) return p.continuation;
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = h_.promise();
    // The child needs the state before it runs, because its own waits record themselves through
    // it.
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
    // This may be a nested routine's frame, so the next step continues at the innermost wait
    // rather than at the root.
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
    s->waitBegin = s->scheduler->now();
    s->waitSeconds = seconds;
}

namespace detail {
namespace {
// Blocks of 64-byte steps up to 1 KiB, each size its own free list (a freed block's first bytes
// link it). Larger frames, and every block under AddressSanitizer (so it still sees each one),
// go to the heap.
constexpr std::size_t kStep = 64, kClasses = 16;
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_ROUTINES_UNPOOLED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TW_ROUTINES_UNPOOLED)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
struct FreeBlock {
    FreeBlock* next;
};
struct Pool {
    FreeBlock* free[kClasses] = {};
    ~Pool() {
        for (FreeBlock*& head : free)
            while (head) ::operator delete(std::exchange(head, head->next));
    }
};
thread_local Pool gPool;
// Rounds up to whole steps, counted from zero: 64 bytes give class 0, 65 give 1, 1024 give 15, and
// 1025 give 16, which goes to the heap.
std::size_t sizeClass(std::size_t bytes) { return (bytes + kStep - 1) / kStep - 1; }
}  // namespace

void* RoutineAllocate(std::size_t bytes) {
    const std::size_t c = sizeClass(bytes);
    if (!kPooled || c >= kClasses) return ::operator new(bytes);
    if (FreeBlock* b = gPool.free[c]) {
        gPool.free[c] = b->next;
        return b;
    }
    // Allocates the full class size, not just the bytes asked for, so that any later request of
    // the class can reuse the block.
    return ::operator new((c + 1) * kStep);
}

// The size must be the one passed to RoutineAllocate, since it alone selects the free list or the
// heap.
void RoutineFree(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    const std::size_t c = sizeClass(bytes);
    if (!kPooled || c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = gPool.free[c];
    gPool.free[c] = b;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine r) {
    auto h = r.release();
    if (!h) return {};
    auto s = std::allocate_shared<RoutineState>(detail::RoutineAllocator<RoutineState>{});
    s->scheduler = this;
    s->owner = owner;
    s->ownerRef = Ref<Component>(owner);
    s->root = h;
    s->current = h;
    h.promise().state = s.get();
    states_.push_back(s);
    RoutineHandle handle{s};
    step(*s);  // the body runs at once, up to its first wait
    return handle;
}

void RoutineScheduler::step(RoutineState& s) {
    s.running = true;
    s.wait = RoutineState::Wait::None;
    s.current.resume();
    s.running = false;
    if (s.done || s.stopped) finish(s);
}

// Clears the handles before destroying the frame, because destructors run by it may call back into
// the scheduler; a second call then finds no root and does nothing.
void RoutineScheduler::finish(RoutineState& s) {
    if (s.root) {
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
    // Destroying a coroutine that is executing is undefined, so step does it once control returns.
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
    resuming_ = true;
    const size_t n = states_.size();  // routines started during this phase wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        // The copied pointer keeps the state alive, and indexing stays valid, if a step starts
        // routines and the vector reallocates.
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
                // Even a zero wait lasts until a later frame. The tolerance absorbs rounding: a
                // 0.5 second wait begun at 2.0 is ready at 2.5 even if the difference comes out a
                // hair short.
                ready = frame > s->waitFrame && (now - s->waitBegin) >= s->waitSeconds - 1e-9;
                break;
            case RoutineState::Wait::None: break;
        }
        if (ready) step(*s);
    }
    resuming_ = false;
    // Entries are erased only after the walk, so indexes do not shift during it.
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [](const auto& s) { return (s->stopped || s->done) && !s->running; }),
                  states_.end());
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(states_.begin(), states_.end(),
                                             [](const auto& s) { return !s->stopped && !s->done; }));
}

}  // namespace engine
