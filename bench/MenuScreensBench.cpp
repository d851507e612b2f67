// A visit to each of the options' and profile's screens through the router, with the frames its
// drawers take to slide in and out, once the pools hold its widgets: the time and the heap blocks
// a visit costs. The achievements list (thirteen rows of five widgets in a scroll panel) and the
// credits (two long rich texts laid out anew) are the heavy ones.
#include "AllocationCounter.h"

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "shell/InitializerScript.h"
#include "shell/MenuManager.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr std::array<const char*, 8> kScreens = {
    "OPTIONS",  "PROFILE",           "CREDITS",    "ACHIEVEMENTS",
    "CONTROLS", "ADVANCED_CONTROLS", "DIFFICULTY", "DIFFICULTY_TUTORIAL"};

void step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Time::BeginFrame(1.0 / 60);
        engine::Input::BeginFrame({});
        engine::World::Step();
    }
}

void bootGame() {
    engine::World::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Store::OpenMemory();
    engine::Device::SetScreenSize(1280, 720);
    shell::InitializerScript::CreateStartupScene();
    step(1);
    engine::Store::SetInt("high_score", 7200);
    engine::Store::SetInt("high_speed", 45);
    engine::Store::SetString("mobile_control", "MODERN");
    engine::Store::SetString("block_log", R"({"2":14,"3":3,"4":1,"c_2":1,"c_3":1,"c_4":1})");
}

void BM_MenuScreenVisit(benchmark::State& state) {
    bootGame();
    const char* screen = kScreens[static_cast<std::size_t>(state.range(0))];
    auto visit = [screen] {
        shell::MenuManager::ShowMenu(screen);
        step(12); // the drawers slide in
        shell::MenuManager::ShowMenu("START");
        step(12); // and out, and are pooled
    };
    visit(); // the first visit fills the pools
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state)
        visit();
    state.counters["allocs_per_visit"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.SetLabel(screen);
    engine::World::Reset();
}

} // namespace

BENCHMARK(BM_MenuScreenVisit)
    ->DenseRange(0, kScreens.size() - 1)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
