#include "Percentiles.h"
#include "engine/Store.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using engine::Store;
namespace fs = std::filesystem;

namespace {

// A store file on disk (the temporary folder) filled with a game's worth of keys.
class StoreOnDisk {
public:
    StoreOnDisk() {
        std::string pattern = (fs::temp_directory_path() / "elemora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        Store::Open((folder_ / "store.db").string());
        for (int i = 0; i < 100; ++i) {
            keys_.push_back("key_" + std::to_string(i));
            if (i % 2)
                Store::SetInt(keys_.back(), i);
            else
                Store::SetString(keys_.back(), "value " + std::to_string(i));
        }
        Store::Checkpoint();
    }
    ~StoreOnDisk() {
        Store::Close();
        fs::remove_all(folder_);
    }
    const std::string& Key(std::size_t i) const { return keys_[i % keys_.size()]; }
    std::string Path() const { return (folder_ / "store.db").string(); }

private:
    fs::path folder_;
    std::vector<std::string> keys_;
};

// Writes back to back, each committed before the call returns: far more than a game makes, so the
// store's checkpoints compete with them for the disk.
void BM_StoreSetInt(benchmark::State& state) {
    StoreOnDisk store;
    Percentiles timings(static_cast<std::size_t>(state.max_iterations));
    std::size_t i = 0;
    for (auto _ : state) {
        timings.Time([&] { Store::SetInt(store.Key(2 * i + 1), static_cast<int>(i)); });
        ++i;
    }
    timings.Report(state);
}
BENCHMARK(BM_StoreSetInt)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// As a game writes: a few values in a frame, then none for a while. Checkpoints run meanwhile on
// the store's worker; none of their cost may show here.
void BM_StoreSetIntPaced(benchmark::State& state) {
    StoreOnDisk store;
    Percentiles timings(static_cast<std::size_t>(state.max_iterations));
    std::size_t i = 0;
    for (auto _ : state) {
        if (i % 5 == 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            state.ResumeTiming();
        }
        timings.Time([&] { Store::SetInt(store.Key(2 * i + 1), static_cast<int>(i)); });
        ++i;
    }
    timings.Report(state);
}
BENCHMARK(BM_StoreSetIntPaced)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A queued game record is a few kilobytes of text.
void BM_StoreSetLongString(benchmark::State& state) {
    StoreOnDisk store;
    Percentiles timings(static_cast<std::size_t>(state.max_iterations));
    std::string record(2048, 'r');
    std::size_t i = 0;
    for (auto _ : state) {
        record[i % record.size()] = static_cast<char>('a' + i % 26);
        timings.Time([&] { Store::SetString("offline_high_score_data", record); });
        ++i;
    }
    timings.Report(state);
}
BENCHMARK(BM_StoreSetLongString)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    StoreOnDisk store;
    Percentiles timings(static_cast<std::size_t>(state.max_iterations));
    std::size_t i = 0;
    for (auto _ : state) {
        timings.Time([&] { benchmark::DoNotOptimize(Store::GetInt(store.Key(2 * i + 1))); });
        ++i;
    }
    timings.Report(state);
}
BENCHMARK(BM_StoreGetInt)->Iterations(100000)->Unit(benchmark::kMicrosecond);

void BM_StoreGetString(benchmark::State& state) {
    StoreOnDisk store;
    Percentiles timings(static_cast<std::size_t>(state.max_iterations));
    std::size_t i = 0;
    for (auto _ : state) {
        timings.Time([&] { benchmark::DoNotOptimize(Store::GetString(store.Key(2 * i))); });
        ++i;
    }
    timings.Report(state);
}
BENCHMARK(BM_StoreGetString)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// What a pause costs after a stretch of play (off the frame path).
void BM_StoreCheckpointAfter100Sets(benchmark::State& state) {
    StoreOnDisk store;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i)
            Store::SetInt(store.Key(2 * i + 1), i);
        state.ResumeTiming();
        Store::Checkpoint();
    }
}
BENCHMARK(BM_StoreCheckpointAfter100Sets)->Iterations(50)->Unit(benchmark::kMillisecond);

// Start-up: open a store of 100 keys, check it and read it into memory.
void BM_StoreOpen(benchmark::State& state) {
    StoreOnDisk store;
    std::string path = store.Path();
    for (auto _ : state) {
        Store::Close();
        Store::Open(path);
    }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

} // namespace
