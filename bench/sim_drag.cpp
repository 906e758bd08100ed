// The headless frame loop while a block is held and dragged to and fro across the largest
// hand-made level: touch handling, the pull toward the finger, the door test and the physics
// step, one fixed 1/60 s frame per iteration.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/Entity/LevelsEntity.h"
#include "tools/sim/SimWorld.h"

namespace {

void BM_DragFrameLevel10(benchmark::State& state) {
    engine::Log::Init({}, engine::Log::Level::Off);
    SimOptions opt;
    opt.level = 10;
    SimWorld world(opt);
    if (!world.Load()) {
        state.SkipWithError("level 10 did not load");
        return;
    }
    // The purple two-cell block at (3, 3) slides along its row between x = 3 and 5, through
    // no door of its colour.
    world.Down({3, 3});
    if (!world.board()->uiTouchShape) {
        state.SkipWithError("no block picked at (3, 3)");
        return;
    }
    long frame = 0;
    for (auto _ : state) {
        const float phase = static_cast<float>(frame++ % 120) / 60.0f;  // 0..2, two seconds a round trip
        world.MoveTo({3.0f + 2.0f * (1.0f - std::fabs(1.0f - phase)), 3.0f});
    }
    if (!world.board()->uiTouchShape) state.SkipWithError("the block was let go during the run");
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_DragFrameLevel10)->Unit(benchmark::kMicrosecond);
