// The solver's speed: distinct states stored per second of search on the hand-made levels, and
// the time to check every shipped level on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "levels/Check.h"
#include "levels/Solver.h"

namespace {

twl::Level Load(int n) {
    twl::Level L;
    std::string why;
    twl::LoadLevelFile(std::string(TW_FIXTURES) + "/handmade/level" + std::to_string(n) + ".json", L, why);
    return L;
}

// Every reachable state (breadth first), the heavy case: dead ends and winning orders need it.
void BM_SolveAnalyse(benchmark::State& state) {
    const twl::Level L = Load(static_cast<int>(state.range(0)));
    twl::SolveOptions opt;
    opt.analyse = true;
    opt.maxStates = 300'000;
    size_t states = 0;
    for (auto _ : state) {
        const twl::SolveResult r = twl::Solve(L, opt);
        states += r.states;
        benchmark::DoNotOptimize(r.solved);
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveAnalyse)->Arg(5)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);

// The shortest solution only (A* on the bound).
void BM_SolveShortest(benchmark::State& state) {
    const twl::Level L = Load(static_cast<int>(state.range(0)));
    size_t states = 0;
    for (auto _ : state) {
        const twl::SolveResult r = twl::Solve(L);
        states += r.states;
        benchmark::DoNotOptimize(r.solved);
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveShortest)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);

// What `tintway-levels check` does for the 300 shipped levels: load, conventions, shortest solution.
void BM_CheckShipped(benchmark::State& state) {
    size_t states = 0;
    for (auto _ : state) {
        for (int n = 1; n <= 300; ++n) {
            twl::Level L;
            std::string why;
            if (!twl::LoadLevelFile(std::string(TW_SOURCE_ASSETS) + "/Config/level" + std::to_string(n) + ".json", L, why)) {
                state.SkipWithError(why.c_str());
                return;
            }
            const twl::SolveResult r = twl::Solve(L);
            states += r.states;
            benchmark::DoNotOptimize(r.solved);
        }
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckShipped)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
