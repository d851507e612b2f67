#include "AllocationCounter.h"
#include "economy/ElementTrailManager.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

namespace {

using economy::ElementTrailManager;

constexpr const char* kElements[] = {"earth", "water", "fire", "air"};

void frame() {
    engine::Time::BeginFrame(1.0 / 60.0);
    engine::World::Step();
}

// A large clear: `blocks` destroyed blocks at multiplier 3, three trails each to their counters,
// flown until every trail is back in the pool (0.65 s). After the first clear the pool serves
// every trail.
void BM_ClearTrailsFlyAndPool(benchmark::State& state) {
    engine::World::Reset();
    engine::Time::Reset();
    engine::Random::Seed(7);
    engine::GameObject::Create("Manager")->AddComponent<ElementTrailManager>();
    const int blocks = static_cast<int>(state.range(0));
    auto clear = [&] {
        for (int b = 0; b < blocks; ++b)
            for (int k = 0; k < 3; ++k)
                ElementTrailManager::SpawnElementTrail(
                    kElements[b % 4], 1, {static_cast<float>(b % 6), 1.0f + b / 6, 0},
                    {ElementTrailManager::CounterTarget, 0, 0}, 0.5f, false);
        for (int f = 0; f < 40; ++f)
            frame();
    };
    clear();
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        clear();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["trails"] = blocks * 3;
    state.counters["allocs/clear"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["pooled"] = static_cast<double>(ElementTrailManager::PooledCount());
    engine::World::Reset();
}
BENCHMARK(BM_ClearTrailsFlyAndPool)->Arg(4)->Arg(24)->Arg(72)->Unit(benchmark::kMicrosecond);

} // namespace
