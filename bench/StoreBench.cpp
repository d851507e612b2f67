#include "Percentiles.h"
#include "engine/Store.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using engine::Store;
namespace fs = std::filesystem;

namespace {

// A store file on disk (the temporary folder) filled with a game's worth of keys.
class StoreOnDisk {
public:
    StoreOnDisk() : StoreOnDisk(makeFolder()) {}
    // In a folder made beforehand (a second process may need the path first).
    explicit StoreOnDisk(fs::path folder) : folder_(std::move(folder)) {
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
    // The write-ahead log's size now, in bytes.
    double LogBytes() const {
        std::error_code ec;
        auto size = fs::file_size(Path() + "-wal", ec);
        return ec ? 0 : static_cast<double>(size);
    }
    static fs::path makeFolder() {
        std::string pattern = (fs::temp_directory_path() / "elemora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }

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

// A burst of 18,000 writes back to back (a queued record and a few counters): the largest the
// log grew to while the worker folded it, its size as the burst ends, and a moment later.
void BM_StoreLogAfterBurst(benchmark::State& state) {
    for (auto _ : state) {
        StoreOnDisk store;
        const std::string record(2048, 'r');
        double largest = 0;
        for (int i = 0; i < 18000; ++i) {
            if (i % 3 == 0)
                Store::SetString("offline_high_score_data", record + std::to_string(i));
            else
                Store::SetInt(store.Key(2 * static_cast<std::size_t>(i) + 1), i);
            if (i % 100 == 0) largest = std::max(largest, store.LogBytes());
        }
        state.counters["log_peak_MB"] = largest / (1 << 20);
        state.counters["log_at_end_MB"] = store.LogBytes() / (1 << 20);
        // A few quiet frames later: the worker has caught up with the burst.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Store::SetInt("coins", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        state.counters["log_settled_MB"] = store.LogBytes() / (1 << 20);
    }
}
BENCHMARK(BM_StoreLogAfterBurst)->Iterations(1)->Unit(benchmark::kMillisecond);

// Ten hours of game time at 60 frames a second, played offline: a game every three minutes
// writes its results and its record into the queue, which grows by one record a game, and every
// frame the main loop services the store. Frames without writes run as fast as they can.
void BM_StoreLogAfterTenHours(benchmark::State& state) {
    constexpr int frames = 10 * 3600 * 60;
    constexpr int framesPerGame = 3 * 60 * 60;
    const std::string record(700, 'g');
    for (auto _ : state) {
        StoreOnDisk store;
        std::string queue;
        double largest = 0;
        int writes = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            Store::Service();
            // A few writes in the frames of the game, then many frames without any.
            if (frame % 600 == 0) {
                Store::SetInt("stored_coins_score", frame % 97);
                ++writes;
                // Frames with writes last a little, as real ones do (each is 16 ms).
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (frame % framesPerGame == 0) {
                queue += record;
                Store::SetString("offline_high_score_data", queue);
                for (const char* key : {"high_score", "high_speed", "stored_air", "stored_fire",
                                        "stored_water", "stored_earth", "stored_gems", "coins", "gems"})
                    Store::SetInt(key, frame / framesPerGame);
                writes += 10;
                largest = std::max(largest, store.LogBytes());
            }
        }
        state.counters["writes"] = writes;
        state.counters["queue_KB"] = static_cast<double>(queue.size()) / 1024;
        state.counters["log_peak_MB"] = largest / (1 << 20);
        state.counters["log_at_end_MB"] = store.LogBytes() / (1 << 20);
    }
}
BENCHMARK(BM_StoreLogAfterTenHours)->Iterations(1)->Unit(benchmark::kMillisecond);

// Another process (a second game, a backup tool) holds the file's write lock for the whole run:
// how long each write of the main thread takes, and the frame's store service that tries again.
void BM_StoreSetIntWhileAnotherProcessHoldsTheLock(benchmark::State& state) {
    fs::path folder = StoreOnDisk::makeFolder();
    const std::string path = (folder / "store.db").string();
    int go[2], ready[2];
    if (pipe(go) != 0 || pipe(ready) != 0) std::abort();
    // Forked while no store thread runs here; it takes the lock once the store is made.
    pid_t holder = fork();
    if (holder == 0) {
        sqlite3* db = nullptr;
        char byte = 0;
        if (read(go[0], &byte, 1) != 1) _exit(1);
        bool held = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO store VALUES('holder', 1)",
                                 nullptr, nullptr, nullptr) == SQLITE_OK;
        byte = held ? 'y' : 'n';
        if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) < 0) _exit(1);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        _exit(0);
    }
    {
        StoreOnDisk store(folder);
        char byte = 'g';
        if (write(go[1], &byte, 1) != 1 || read(ready[0], &byte, 1) != 1 || byte != 'y') {
            state.SkipWithError("the second process could not take the lock");
        } else {
            Percentiles timings(static_cast<std::size_t>(state.max_iterations));
            std::size_t i = 0;
            for (auto _ : state) {
                timings.Time([&] {
                    Store::SetInt(store.Key(2 * i + 1), static_cast<int>(i));
                    Store::Service();
                });
                ++i;
            }
            timings.Report(state);
            state.counters["unwritten"] = static_cast<double>(Store::UnwrittenChanges());
        }
        // Let go before the store closes, so that its last writes go in.
        if (write(go[1], &byte, 1) != 1) std::abort();
        waitpid(holder, nullptr, 0);
    }
    for (int fd : {go[0], go[1], ready[0], ready[1]})
        close(fd);
}
BENCHMARK(BM_StoreSetIntWhileAnotherProcessHoldsTheLock)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace
