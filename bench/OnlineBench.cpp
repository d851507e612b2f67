// The online services' work on the frame: a game end that writes its record to the store file and
// rebuilds the queue, and the split of a long queue.
#include "engine/Device.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "puzzle/HighScoreManager.h"
#include "shell/MainManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

using engine::Store;
using puzzle::HighScoreManager;
namespace fs = std::filesystem;

namespace {

// A store file with `queued` records waiting, on a phone without network (records are kept).
class QueuedRecords {
public:
    explicit QueuedRecords(int queued) {
        // mkdtemp replaces the six X's in place, so the pattern has to be a mutable string;
        // afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "elemora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        engine::World::Reset();
        Store::Open((folder_ / "store.db").string());
        engine::GameObject::Create("Manager")->AddComponent<HighScoreManager>();
        shell::MainManager::isLocal = false;
        // Must come before the games below, because the missing network is what keeps their
        // records in the queue.
        engine::Device::SetInternetReachable(false);
        Store::SetInt("user_id", 7);
        Store::SetString("token", std::string(43, 't'));
        for (int i = 0; i < queued; ++i)
            GameEnd(i);
        // Taken once the queue has its starting length, so that Reset can bring back exactly this
        // text.
        queue_ = Store::GetString(HighScoreManager::queueKey);
    }
    // The scene goes before the store, and the store is closed before its folder is deleted. The
    // two flags are static state that outlives this object, so they are set back for the next
    // benchmark.
    ~QueuedRecords() {
        engine::World::Reset();
        Store::Close();
        shell::MainManager::isLocal = true;
        engine::Device::SetInternetReachable(true);
        fs::remove_all(folder_);
    }
    // Logs twelve moves worth 101 to 112 points, six of each kind (odd speeds are DROP), then one
    // combo, and submits the result.
    static void GameEnd(int score) {
        for (int speed = 1; speed <= 12; ++speed)
            HighScoreManager::LogPoints(100 + speed, speed, speed % 2 ? "DROP" : "DESTROY_SQUARE");
        HighScoreManager::LogCombo(2, false);
        HighScoreManager::SubmitScores(score, 12, 1, 300);
    }
    void Reset() { Store::SetString(HighScoreManager::queueKey, queue_); }
    const std::string& queue() const { return queue_; }

private:
    fs::path folder_;
    std::string queue_;
};

void BM_GameEndWritesItsRecord(benchmark::State& state) {
    QueuedRecords records(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QueuedRecords::GameEnd(1234);
        state.PauseTiming();
        // Without this each iteration would add a record, and later ones would measure a longer
        // queue than the argument names.
        records.Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameEndWritesItsRecord)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SplitQueuedRecords(benchmark::State& state) {
    QueuedRecords records(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(HighScoreManager::SplitRecords(records.queue()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * records.queue().size()));
}
BENCHMARK(BM_SplitQueuedRecords)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
