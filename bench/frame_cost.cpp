// The cost of one dragged frame on the crowded board (9 x 12, 40 blocks): a block is held and
// pulled to and fro for N frames (it bumps where it is stopped, every round trip); with
// `idle`, N frames of the same board with nothing held. The measured frames run inside
// DraggedFrames() or IdleFrames(), which bench/frame_instructions.sh hands to callgrind's
// --toggle-collect, so the instruction count covers those frames and nothing of the board's
// build. Heap allocations in the same frames are counted here through replaced global operator
// new / delete.
//
//   bench_frame_cost [FRAMES] [idle]    (default 600 dragged frames)
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Log.h"
#include "game/Entity/LevelsEntity.h"
#include "tools/sim/SimWorld.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long long> gAllocations{0};

// A place for a debugger to stop at each counted allocation (`break CountedAllocation`).
__attribute__((noinline)) void CountedAllocation() { asm volatile(""); }

void count() {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    CountedAllocation();
}

void* countedAlloc(std::size_t n) {
    count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* countedAlignedAlloc(std::size_t n, std::align_val_t a) {
    count();
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return countedAlloc(n); }
void* operator new[](std::size_t n) { return countedAlloc(n); }
void* operator new(std::size_t n, std::align_val_t a) { return countedAlignedAlloc(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedAlignedAlloc(n, a); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return countedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return countedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// The held block: the one-cell block in the corner, pulled along the empty bottom row.
constexpr engine::Vec2 kPress{0, 0};
constexpr float kSwing = 4;

void dragFrames(SimWorld& world, int frames, long& phase) {
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(phase++ % 120) / 60.0f;  // 0..2: two seconds a round trip
        world.MoveTo({kPress.x + kSwing * (1.0f - std::fabs(1.0f - t)), kPress.y});
    }
}

// Not inlined, so callgrind's --toggle-collect=DraggedFrames* catches exactly these frames (the
// warm-up round trip goes through dragFrames alone).
__attribute__((noinline)) void DraggedFrames(SimWorld& world, int frames, long& phase) {
    gAllocations = 0;
    gCounting = true;
    dragFrames(world, frames, phase);
    gCounting = false;
}

__attribute__((noinline)) void IdleFrames(SimWorld& world, int frames) {
    gAllocations = 0;
    gCounting = true;
    world.Frames(frames);
    gCounting = false;
}

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    const bool idle = argc > 2 && std::string(argv[2]) == "idle";
    if (frames <= 0 || (argc > 2 && !idle)) {
        std::fprintf(stderr, "usage: %s [FRAMES > 0] [idle]\n", argv[0]);
        return 2;
    }
    engine::Log::Init({}, engine::Log::Level::Off);
    SimOptions opt;
    opt.levelFile = std::string(TW_FIXTURES) + "/levels/large.json";
    SimWorld world(opt);
    if (!world.Load()) {
        std::fprintf(stderr, "the 40-block board did not load\n");
        return 1;
    }
    world.Frames(10);
    if (idle) {
        world.Frames(120);
        IdleFrames(world, frames);
        std::printf("frames %d\nallocations %lld\nallocations_per_frame %.2f\n", frames, gAllocations.load(),
                    static_cast<double>(gAllocations.load()) / frames);
        return 0;
    }
    world.Down(kPress);
    if (!world.board()->uiTouchShape) {
        std::fprintf(stderr, "no block picked at (%g, %g)\n", kPress.x, kPress.y);
        return 1;
    }
    // One round trip first, so every buffer the drag needs has grown to its size.
    long phase = 0;
    dragFrames(world, 120, phase);
    DraggedFrames(world, frames, phase);

    if (!world.board()->uiTouchShape) {
        std::fprintf(stderr, "the block was let go during the run\n");
        return 1;
    }
    std::printf("frames %d\nallocations %lld\nallocations_per_frame %.2f\n", frames, gAllocations.load(),
                static_cast<double>(gAllocations.load()) / frames);
    return 0;
}
