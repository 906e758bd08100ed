// The headless frame loop while a block is held and dragged to and fro on the 40-block board
// (a fixture, so the figure does not move with the shipped levels): touch handling, the pull
// toward the finger, the door test and the physics step, one fixed 1/60 s frame per iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/Entity/LevelsEntity.h"
#include "tools/sim/SimWorld.h"

namespace {

void BM_DragFrameLargeBoard(benchmark::State& state) {
    engine::Log::Init({}, engine::Log::Level::Off);
    SimOptions opt;
    opt.levelFile = std::string(TW_FIXTURES) + "/levels/large.json";
    SimWorld world(opt);
    if (!world.Load()) {
        state.SkipWithError("the 40-block board did not load");
        return;
    }
    // The one-cell block in the corner slides along the empty bottom row between x = 0 and 4.
    world.Frames(10);
    world.Down({0, 0});
    if (!world.board()->uiTouchShape) {
        state.SkipWithError("no block picked at (0, 0)");
        return;
    }
    long frame = 0;
    for (auto _ : state) {
        const float phase = static_cast<float>(frame++ % 120) / 60.0f;  // 0..2, two seconds a round trip
        world.MoveTo({4.0f * (1.0f - std::fabs(1.0f - phase)), 0.0f});
    }
    if (!world.board()->uiTouchShape) state.SkipWithError("the block was let go during the run");
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_DragFrameLargeBoard)->Unit(benchmark::kMicrosecond);
