// The cost of the preference store's durable set (one synced commit each)
// and of a read, on a store in a fresh temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "backends/store/sqlite_store.h"

namespace {

// Owns a temporary folder for one store. The benchmarks declare it before the store, so the store
// is destroyed first and the folder is removed after it.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qw-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Each pass writes one key, going round 78 of them: i = 1 writes puzzle 2, i = 77 puzzle 78 and i
// = 78 puzzle 1. The value is i itself, so a key never gets the value it already holds.
void BM_DurableSetInt(benchmark::State& state) {
    BenchFolder folder;
    qw::Log log;
    auto store = qw::SqlitePreferenceStore::open(folder.path(), log);
    if (!store->persistent()) state.SkipWithError("no durable store");
    int i = 0;
    for (auto _ : state) {
        ++i;
        store->setInt("PuzzleNumber" + std::to_string(i % 78 + 1) + "IsCompleted", i);
    }
    state.SetItemsProcessed(state.iterations());
}
// Real time is used because waiting for the disk does not count as CPU time.
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DurableSetString(benchmark::State& state) {
    BenchFolder folder;
    qw::Log log;
    auto store = qw::SqlitePreferenceStore::open(folder.path(), log);
    if (!store->persistent()) state.SkipWithError("no durable store");
    bool on = false;
    // The value flips before each write, starting with "ON", so every set changes what is stored.
    for (auto _ : state) store->setString("SoundIs", (on = !on) ? "ON" : "OFF");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableSetString)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    BenchFolder folder;
    qw::Log log;
    auto store = qw::SqlitePreferenceStore::open(folder.path(), log);
    // All 78 keys are written before timing starts, so every timed read asks for a key that was
    // set.
    for (int n = 1; n <= 78; ++n) store->setInt("PuzzleNumber" + std::to_string(n) + "IsUnlocked", 1);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getInt("PuzzleNumber" + std::to_string(n++ % 78 + 1) + "IsUnlocked", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

void BM_OpenStore(benchmark::State& state) {
    BenchFolder folder;
    qw::Log log;
    {
        // The block ends this store's life before the timed opens, which then find a file with 160
        // keys in it.
        auto store = qw::SqlitePreferenceStore::open(folder.path(), log);
        for (int n = 1; n <= 160; ++n) store->setInt("Key" + std::to_string(n), n);
    }
    // The opened store is a temporary that dies at the end of the statement, so closing it is
    // timed as well.
    for (auto _ : state) benchmark::DoNotOptimize(qw::SqlitePreferenceStore::open(folder.path(), log));
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
