// Cost of one preference write and one read. The store syncs every write to disk
// (synchronous=FULL in WAL mode), so SetInt on a file measures the disk's fsync more than the
// code; the in-memory run shows the part that is ours. Files go to the system temp dir (TMPDIR
// picks another disk). BM_SetIntWhileLocked is a write while another process holds the file's
// write lock: after the first failure it must cost no lock wait, only the memory hold.
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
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
    const std::string& dir() const { return dir_; }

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

void BM_SetIntWhileLocked(benchmark::State& state) {
    TempStore store;
    if (store.dir().empty() || (*store).InMemory()) {
        state.SkipWithError("no temp file");
        return;
    }
    sqlite3* other = nullptr;
    sqlite3_open((*store).Path().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    (*store).SetInt("audio.volume", 0);  // the one write that waits out the busy timeout
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize((*store).SetInt("audio.volume", ++i));
    state.counters["full_busy_timeouts"] = (*store).GetStats().fullBusyTimeouts;
    state.counters["retries"] = (*store).GetStats().retries;
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_SetIntWhileLocked)->UseRealTime()->MinTime(6.0);

void BM_GetIntFile(benchmark::State& state) {
    TempStore store;
    for (int k = 0; k < 200; ++k) (*store).SetInt("level." + std::to_string(k) + ".stars", k % 4);
    for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("level.100.stars"));
}
BENCHMARK(BM_GetIntFile);

}  // namespace
