/*
 * Measures the puzzle's logic at three depths: whole games on a bare session, whole games through
 * the scene's managers by key events, and a single clearing step. Seeds are fixed and each bot is
 * seeded with its game's number, so that runs can be compared. Allocations are summed from the
 * second game on, because the first one fills the pools.
 */
#include "AllocationCounter.h"
#include "PairBot.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/DestroyBlockManager.h"
#include "puzzle/GameManager.h"
#include "rules/GameSession.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
using namespace puzzle;
using Bot = puzzle::testing::PairBot;

// Simulated time per step, independent of the clock, so games run as fast as the processor allows.
constexpr float kFrame = 1.0f / 60.0f;

// Whole games, one per iteration: logic frames per second and allocations once the pools are warm.
void BM_WholeGamesWithBot(benchmark::State& state) {
    // One generator serves all the games and is not reseeded between them, so each game continues
    // the sequence where the last one stopped.
    SeededRandom random(1234);
    GameEvents quiet;
    GameSession session(random, quiet);
    long frames = 0;
    long games = 0;
    long warmAllocations = 0;
    long score = 0;
    for (auto _ : state) {
        Bot bot(static_cast<std::uint32_t>(games));
        session.StartNewGame();
        long before = static_cast<long>(bench::AllocationCount());
        while (!session.IsGameOver()) {
            session.Step(kFrame, bot.Decide(session));
            ++frames;
        }
        // Game 0 is left out, as its allocations are the pools growing.
        if (games > 0) warmAllocations += static_cast<long>(bench::AllocationCount()) - before;
        score += session.Progress().score;
        ++games;
    }
    // The library divides a rate counter by the measured time, so 600,000 frames in 2 seconds show
    // as 300,000 a second.
    state.counters["logic_frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_game"] = static_cast<double>(frames) / static_cast<double>(games);
    state.counters["mean_score"] = static_cast<double>(score) / static_cast<double>(games);
    state.counters["allocs_per_frame_warm"] =
        static_cast<double>(warmAllocations) / static_cast<double>(frames);
}
// A fixed count keeps the mean score and frames per game over the same thousand games, whatever
// the machine's speed.
BENCHMARK(BM_WholeGamesWithBot)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The same games played through the managers in a scene, by key events, with the block objects
// kept in line every frame (nothing drawn): what a headless run costs per frame.
void BM_WholeGamesThroughTheManagers(benchmark::State& state) {
    using engine::InputEvent;
    using engine::Key;
    // The engine's state is static and shared by the benchmarks in this process, so it is reset
    // before any object is created.
    engine::World::Reset();
    engine::Store::OpenMemory();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::Seed(99);
    engine::Device::SetPlatform("STANDALONE_LINUX");
    engine::GameObject* root = engine::GameObject::Create("Manager");
    root->AddComponent<GameManager>();
    root->AddComponent<BlockPairManager>();
    root->AddComponent<BlockControlManager>();
    root->AddComponent<DestroyBlockManager>();
    root->AddComponent<ControlsManager>();
    GameManager::Initialize();
    BlockControlManager::Initialize();
    ControlsManager::InitializeControlsFromPrefs();
    // This game is never stepped: each iteration starts its own before its first frame.
    GameManager::StartNewGameFromMenu();

    std::vector<InputEvent> events;
    // One decision adds at most four events and clear() keeps the capacity, so this list adds
    // nothing to the allocation count.
    events.reserve(16);
    long frames = 0;
    long games = 0;
    long warmAllocations = 0;
    auto frame = [&] {
        engine::Time::BeginFrame(kFrame);
        engine::Input::BeginFrame(events);
        engine::World::Step();
        ++frames;
    };
    for (auto _ : state) {
        Bot bot(static_cast<std::uint32_t>(games));
        GameManager::StartNewGame();
        long before = static_cast<long>(bench::AllocationCount());
        while (!GameManager::IsGameOver()) {
            // The bot acts every other frame and lets its keys go in between.
            events.clear();
            ControlInput input = bot.Decide(GameManager::Session());
            auto press = [&](bool pressed, Key key) {
                if (pressed) events.push_back(InputEvent::OfKey(InputEvent::Type::KeyDown, key));
            };
            press(input.left.pressed, Key::LeftArrow);
            press(input.right.pressed, Key::RightArrow);
            press(input.rotateCCW.pressed, Key::Space);
            // A hard drop and a held soft drop are sent as the same key.
            press(input.hardDrop.pressed || input.softDrop.held, Key::UpArrow);
            frame();
            // The same list is reused as releases, so exactly the keys pressed are let go and the
            // next decision is a fresh press. This second frame runs even if the first ended the
            // game, so no key stays down into the next one.
            for (InputEvent& e : events)
                e.type = InputEvent::Type::KeyUp;
            frame();
        }
        if (games > 0) warmAllocations += static_cast<long>(bench::AllocationCount()) - before;
        ++games;
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame_warm"] =
        static_cast<double>(warmAllocations) / static_cast<double>(frames);
    engine::World::Reset();
}
BENCHMARK(BM_WholeGamesThroughTheManagers)->Iterations(100)->Unit(benchmark::kMillisecond);

// One clearing step on a full well of 2x2 element tiles: 21 squares, all 84 blocks destroyed.
void BM_ClearingStepOnFullWell(benchmark::State& state) {
    SeededRandom random(1);
    GameEvents quiet;
    GameSession session(random, quiet);
    session.StartNewGame();
    session.Pairs().isStarting = false;
    const Element tiles[] = {Element::Earth, Element::Air, Element::Water, Element::Fire};
    for (auto _ : state) {
        // Clearing destroys the blocks, so the well is refilled for each iteration with the timer
        // stopped.
        state.PauseTiming();
        session.ClearBlockWell();
        for (int c = 0; c < kTowerWidth; ++c)
            for (int r = 0; r < kGridRows; ++r) {
                BlockId id = session.Pool().Take();
                WellBlock& block = session.Pool()[id];
                // Halving column and row gives 2x2 tiles, and tiles that share an edge differ by
                // one in the sum: columns 0-1 in rows 0-1 are Earth, columns 2-3 beside them Air.
                // No square therefore merges with its neighbour.
                block.type = tiles[(c / 2 + r / 2) % 4];
                block.column = c;
                session.Well().AddBlockToColumn(id);
            }
        state.ResumeTiming();
        session.CheckForDestroyBlocks(1);
        // Using the result keeps the compiler from dropping work whose outcome nothing else reads.
        benchmark::DoNotOptimize(session.Clearer().NumBlocksToDestroy());
    }
}
BENCHMARK(BM_ClearingStepOnFullWell)->Unit(benchmark::kMicrosecond);

} // namespace
