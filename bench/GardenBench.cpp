// The garden on the start menu: rebuilding the plant from a record (the tallest the server's
// growth rules can make, and the worked example of 190 nodes), one frame's logic while it sways
// in a strong wind, and drawing that frame at 1280x720. Run the drawing on 2 cores with
// `taskset -c 0,1 elemora_bench --benchmark_filter=Garden`.
#include "AllocationCounter.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "garden/CherryNodeVeg.h"
#include "garden/GardenManager.h"
#include "menus/TitleScreen.h"
#include "online/LoginManager.h"
#include "shell/InitializerScript.h"

#include <benchmark/benchmark.h>

namespace {

using engine::Json;

// Every level at its top and a bee at the very end of the bloom: 938 nodes, 452 units high.
const char* const kTallest =
    R"({"veg_age":220,"size":1364,"bushiness":3256,"flower_age":1,"flower_size":3.35,"flower_petal_count":18,)"
    R"("flower_brightness":690746,"maturity":1,"fruit_size":2.47,"fruit_sweetness":5220,"fruit_value":5})";
const char* const kWorkedExample =
    R"({"veg_age":72,"size":360,"bushiness":720,"flower_age":1,"flower_size":3,"flower_petal_count":8,)"
    R"("flower_brightness":9000,"maturity":0.5,"fruit_size":1.5,"fruit_sweetness":600})";

Json record(const char* data, const char* state) {
    Json r = Json::Object();
    r.Set("flower_state", state)
        .Set("fruit_type", "CHERRY")
        .Set("flower_name", "Blossom")
        .Set("flower_data", Json::Parse(data))
        .Set("dna", Json::Parse(R"({"c_0":"#F6A5C0","c_1":"#FFF4FA","c_2":"#FFD23F"})"))
        .Set("soil_moisture", 40)
        .Set("earth_level", 7)
        .Set("sunshine", 16)
        .Set("wind_speed", 7)
        .Set("time_speed", 40);
    return r;
}

void step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine::Engine::StepFrame({}, 1.0 / 60.0);
}

// The start menu of an offline guest with the garden showing the plant of `data`.
void bootGarden(const char* data) {
    engine::World::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Store::OpenMemory();
    engine::Device::SetScreenSize(1280, 720);
    engine::Device::SetInternetReachable(false);
    engine::Http::SetOffline(true);
    if (!engine::Graphics::IsOpen()) engine::Graphics::OpenOffscreen(1280, 720);
    shell::InitializerScript::CreateStartupScene();
    step(1);
    online::LoginManager::LoginAsOfflineGuest();
    menus::TitleScreen::tryStart();
    garden::GardenManager::SetFlowerVars(record(data, "MATURE"));
    garden::GardenManager::ShowGarden();
    garden::GardenManager::ZoomOut(0);
    step(120);
}

void finish() {
    engine::World::Reset();
    engine::Http::SetOffline(false);
    engine::Device::SetInternetReachable(true);
}

void rebuild(benchmark::State& state, const char* data) {
    bootGarden(data);
    garden::CherryNodeVeg* root = garden::GardenManager::GetFlower()->Root();
    const Json flowering = Json::Parse(data);
    const Json genes = garden::GardenManager::GetFlower()->flowerDNA;
    bool fruit = false;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        // alternate the state so that every part is shown, hidden and recoloured again
        root->InitializeStaticRoot(fruit ? "FRUIT" : "MATURE", flowering, genes, false);
        fruit = !fruit;
    }
    state.counters["allocs_per_rebuild"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["nodes"] = static_cast<double>(garden::PlantNode::State()->measures.totalNodes);
    finish();
}

void BM_GardenRebuildTallestPlant(benchmark::State& state) {
    rebuild(state, kTallest);
}
void BM_GardenRebuildWorkedExample(benchmark::State& state) {
    rebuild(state, kWorkedExample);
}

void frameLogic(benchmark::State& state, const char* data) {
    bootGarden(data);
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state)
        engine::Engine::StepFrame({}, 1.0 / 60.0);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    finish();
}

void BM_GardenFrameLogicTallestSwaying(benchmark::State& state) {
    frameLogic(state, kTallest);
}
void BM_GardenFrameLogicWorkedExampleSwaying(benchmark::State& state) {
    frameLogic(state, kWorkedExample);
}

void frameDraw(benchmark::State& state, const char* data) {
    bootGarden(data);
    for (int i = 0; i < 30; ++i) {
        engine::Engine::StepFrame({}, 1.0 / 60.0);
        engine::Graphics::DrawFrame(); // the draw lists grow to their size
    }
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine::Engine::StepFrame({}, 1.0 / 60.0);
        engine::Graphics::DrawFrame();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    finish();
}

void BM_GardenFrameDrawTallest1280x720(benchmark::State& state) {
    frameDraw(state, kTallest);
}
void BM_GardenFrameDrawWorkedExample1280x720(benchmark::State& state) {
    frameDraw(state, kWorkedExample);
}

} // namespace

BENCHMARK(BM_GardenRebuildTallestPlant)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GardenRebuildWorkedExample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GardenFrameLogicTallestSwaying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GardenFrameLogicWorkedExampleSwaying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GardenFrameDrawTallest1280x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GardenFrameDrawWorkedExample1280x720)->Unit(benchmark::kMillisecond);
