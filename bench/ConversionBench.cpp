// The post-game conversion at 60 frames a second with 500 coins laid out: the logic of one frame
// (every behaviour of the booted game) and its heap allocations, while the coins wait for the
// first tap, while they are released one by one, and while they are hurried.
#include "AllocationCounter.h"
#include "economy/CurrencyManager.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameOverManager.h"
#include "shell/InitializerScript.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using economy::CurrencyManager;

void frame(const std::vector<engine::InputEvent>& events = {}) {
    engine::Time::BeginFrame(1.0 / 60.0);
    engine::Input::BeginFrame(events);
    engine::World::Step();
}

void tap() {
    using T = engine::InputEvent::Type;
    frame({engine::InputEvent::OfKey(T::KeyDown, engine::Key::Space)});
    frame({engine::InputEvent::OfKey(T::KeyUp, engine::Key::Space)});
}

// A finished game whose winnings (with those stored before) lay out 500 coins, 10 gems and 400
// air, then `taps` taps: 0 leaves it laid out, 1 releases, 2 hurries.
void layOut(int taps) {
    engine::Store::SetInt("stored_coins_score", 450);
    engine::Store::SetInt("stored_coins_speed", 50);
    engine::Store::SetInt("stored_gems", 10);
    engine::Store::SetInt("stored_air", 400);
    puzzle::GameOverManager::instance->gameOverActive = true;
    CurrencyManager::ShowElementConversion(0, 0);
    for (int k = 0; k < 10; ++k)
        frame(); // the drawers' slides
    for (int k = 0; k < taps; ++k)
        tap();
}

void boot() {
    engine::World::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Store::OpenMemory();
    engine::Random::Seed(3);
    engine::Device::SetScreenSize(1280, 720);
    engine::Device::SetPlatform("STANDALONE_LINUX");
    shell::InitializerScript::CreateStartupScene();
    frame();
}

void BM_ConversionFrame(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    boot();
    layOut(taps);
    // A first pass through the frames grows every list to its size.
    for (int k = 0; k < 120; ++k)
        frame();
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    std::size_t coinsLeft = 0;
    for (auto _ : state) {
        // Released pieces run out after a while: lay out again, outside the measurement.
        if (CurrencyManager::instance->coinStackScore.size() < 20 && taps > 0) {
            state.PauseTiming();
            CurrencyManager::instance->currencyCounterActive = false;
            for (int k = 0; k < 90; ++k)
                frame();
            layOut(taps);
            state.ResumeTiming();
        }
        const std::size_t before = bench::AllocationCount();
        frame();
        allocations += bench::AllocationCount() - before;
        ++frames;
        coinsLeft = CurrencyManager::instance->coinStackScore.size();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["coinsLaidOut"] = static_cast<double>(coinsLeft);
    engine::World::Reset();
}
BENCHMARK(BM_ConversionFrame)->ArgName("taps")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The element transfer after the coins: 20,000 air and 5,000 of each other element tick over onto
// the element buttons and off the game's counters, with more tick chains as it runs.
void BM_ConversionTransferFrame(benchmark::State& state) {
    boot();
    auto start = [] {
        engine::Store::SetInt("stored_air", 20000);
        for (const char* key : {"stored_fire", "stored_water", "stored_earth", "stored_void"})
            engine::Store::SetInt(key, 5000);
        puzzle::GameOverManager::instance->gameOverActive = true;
        CurrencyManager::ShowElementConversion(0, 0);
        for (int k = 0; k < 10; ++k)
            frame();
        tap();
        tap();
    };
    start();
    for (int k = 0; k < 120; ++k)
        frame();
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!CurrencyManager::instance->isTransferringElements) {
            state.PauseTiming();
            for (int k = 0; k < 60; ++k)
                frame();
            start();
            state.ResumeTiming();
        }
        const std::size_t before = bench::AllocationCount();
        frame();
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["tickChains"] = CurrencyManager::instance->dueTickChains;
    engine::World::Reset();
}
BENCHMARK(BM_ConversionTransferFrame)->Unit(benchmark::kMicrosecond);

} // namespace
