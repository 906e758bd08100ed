// Loading the largest board: parse the JSON text and map it onto the record tree.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/Shape/LevelConfigReader.h"

namespace {

// Times ParseLevelConfig on the text of large.json, which is read once before the timed loop so
// that disk access stays out of the figure. Each pass also visits the whole board through
// MapDataIsCell, and the text size turns the timing into bytes per second.
std::string LargeLevel() {
    std::ifstream in(std::string(TW_FIXTURES) + "/levels/large.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_ParseLargeLevel(benchmark::State& state) {
    const std::string text = LargeLevel();
    if (text.empty()) {
        state.SkipWithError("large.json not found");
        return;
    }
    for (auto _ : state) {
        auto config = ParseLevelConfig(text, 1);
        if (!config) {
            state.SkipWithError("large.json was refused");
            return;
        }
        // The sum handed to DoNotOptimize keeps the walk over the parsed record from being removed
        // as unused work.
        int cells = 0;
        for (int x = 0; x < config->Width; ++x)
            for (int y = 0; y < config->Height; ++y) cells += MapDataIsCell(*config, x, y);
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLargeLevel);

}  // namespace
