// Cost of one preference write and one read. The store syncs every write to disk
// (synchronous=FULL in WAL mode), so SetInt on a file measures the disk's fsync more than the
// code; the in-memory run shows the part that is ours. Files go to the system temp dir (TMPDIR
// picks another disk).
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw_prefs_bench_XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store_ = engine::PreferenceStore::Open(dir_.empty() ? std::string(engine::PreferenceStore::kInMemory)
                                                            : dir_ + "/prefs.sqlite");
    }
    ~TempStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    engine::PreferenceStore& operator*() { return *store_; }

private:
    std::string dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

void BM_SetIntFile(benchmark::State& state) {
    TempStore store;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize((*store).SetInt("audio.volume", ++i));
}
BENCHMARK(BM_SetIntFile)->UseRealTime();

void BM_SetIntMemory(benchmark::State& state) {
    auto store = engine::PreferenceStore::Open(engine::PreferenceStore::kInMemory);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->SetInt("audio.volume", ++i));
}
BENCHMARK(BM_SetIntMemory);

void BM_GetIntFile(benchmark::State& state) {
    TempStore store;
    for (int k = 0; k < 200; ++k) (*store).SetInt("level." + std::to_string(k) + ".stars", k % 4);
    for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("level.100.stars"));
}
BENCHMARK(BM_GetIntFile);

}  // namespace
