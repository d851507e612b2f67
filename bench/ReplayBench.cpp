#include "PairBot.h"
#include "rules/Replay.h"
#include "rules/ReplayPlayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A bot game of about three minutes (the first seed from 1 whose game lasts 170 to 200 s).
const puzzle::FinishedGame& ThreeMinuteGame() {
    static const puzzle::FinishedGame game = [] {
        for (std::uint32_t seed = 1;; ++seed) {
            puzzle::FinishedGame played = puzzle::testing::PlayRecordedGame(seed, seed);
            if (played.seconds >= 170 && played.seconds <= 200) return played;
        }
    }();
    return game;
}

// What the server does with a record's replay: read it and play it to its end.
void BM_VerifyThreeMinuteGame(benchmark::State& state) {
    const puzzle::FinishedGame& game = ThreeMinuteGame();
    long frames = 0;
    for (auto _ : state) {
        const rules::ReplayOutcome outcome = rules::PlayReplay(game.replay);
        if (!outcome.Played() || outcome.game.score != game.score) state.SkipWithError("the replay differs");
        frames += outcome.frames;
    }
    state.counters["game_seconds"] = game.seconds;
    state.counters["replay_bytes"] = static_cast<double>(game.replay.size());
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyThreeMinuteGame)->Unit(benchmark::kMillisecond);

} // namespace
