#pragma once
// Routines: C++20 coroutines owned by a component and resumed once per frame.
//
//   Routine Countdown() { co_await NextFrame{}; while (n > 0) { co_await WaitSeconds{1}; --n; } }
//   handle = StartCoroutine(Countdown());      // runs the body at once, up to the first wait
//   RestartCoroutine(field, Countdown());      // stops the routine held in `field` first
//
// A routine ends when its body returns, when it is stopped by handle, or when its component's
// object is deactivated or destroyed. `co_await OtherRoutine()` runs a routine nested.
// Write routines as member functions (a lambda coroutine's captures die with the lambda).
#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

namespace detail {
// Routine frames and states come from free lists of a few block sizes, so starting one (a bump,
// a shake) allocates nothing once as many have run at once before.
void* RoutineAllocate(std::size_t bytes);
void RoutineFree(void* p, std::size_t bytes) noexcept;

template <typename T> struct RoutineAllocator {
    using value_type = T;
    RoutineAllocator() = default;
    template <typename U> RoutineAllocator(const RoutineAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(RoutineAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RoutineFree(p, n * sizeof(T)); }
    template <typename U> bool operator==(const RoutineAllocator<U>&) const noexcept { return true; }
};
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Game logic throws nothing; an escaping exception is a bug worth stopping on.
        void unhandled_exception() { std::terminate(); }
        static void* operator new(std::size_t bytes) { return detail::RoutineAllocate(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept { detail::RoutineFree(p, bytes); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it nested inside the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() { auto h = h_; h_ = {}; return h; }

private:
    Handle h_;
};

struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine::Handle root;
    std::coroutine_handle<> current;
    enum class Wait { None, Frame, Seconds } wait = Wait::None;
    long long waitFrame = 0;
    double waitBegin = 0;
    double waitSeconds = 0;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

// What StartCoroutine returns. Empty when nothing was started; reads "not running" once it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    std::shared_ptr<RoutineState> lock() const { return s_.lock(); }
    void reset() { s_.reset(); }

private:
    std::weak_ptr<RoutineState> s_;
};

// Resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Resume at the first routine phase at which at least `seconds` of game time have passed
// (and never in the same frame, so a wait shorter than a frame lasts one frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Component* owner, Routine r);
    void Stop(const RoutineHandle& h);
    void StopAllOf(const Component* owner);
    void StopAll();
    // The routine phase of a frame: `now` is the frame's game time, `frame` its number.
    void Resume(double now, long long frame);
    double now() const { return now_; }
    long long frame() const { return frame_; }
    size_t count() const;
    void SetClock(double now, long long frame) { now_ = now; frame_ = frame; }

private:
    void step(RoutineState& s);
    void finish(RoutineState& s);
    std::vector<std::shared_ptr<RoutineState>> states_;
    bool resuming_ = false;
    double now_ = 0;
    long long frame_ = 0;
};

}  // namespace engine
