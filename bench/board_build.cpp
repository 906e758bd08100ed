// Building a complete board from its level record (the largest hand-made level and the
// 40-block fixture), templates and sprites warmed up by a first build.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Mgr/MapMgr.h"
#include "game/Shape/LevelConfigReader.h"
#include "tools/sim/SimWorld.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void BuildBoard(benchmark::State& state, const std::string& path) {
    engine::Log::Init({}, engine::Log::Level::Off);
    SimOptions opt;
    opt.levelFile = path;
    SimWorld world(opt);
    const auto record = ParseLevelConfig(readFile(path), 1);
    auto build = [&] {
        world.map()->InitMapFromRecord(std::make_unique<LevelConfig>(*record), 1);
        world.map()->DestroyMap();
        world.Frame();  // the old board goes at the end of the frame
    };
    build();
    for (auto _ : state) build();
}

void BM_BuildLevel10(benchmark::State& state) { BuildBoard(state, std::string(TW_FIXTURES) + "/handmade/level10.json"); }
void BM_BuildFortyBlocks(benchmark::State& state) { BuildBoard(state, std::string(TW_FIXTURES) + "/levels/large.json"); }

}  // namespace

BENCHMARK(BM_BuildLevel10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFortyBlocks)->Unit(benchmark::kMillisecond);
