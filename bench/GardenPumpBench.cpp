// The garden's water pump held for 10 s at 60 frames a second: the heap blocks each held frame
// asks for (after the first visit has filled the pools) and the saves one hold sends.
#include "AllocationCounter.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RunnerHooks.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "garden/FlowerMenu.h"
#include "menus/TitleScreen.h"
#include "online/LoginManager.h"
#include "shell/InitializerScript.h"
#include "shell/MenuManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using engine::InputEvent;
using engine::Store;

// The events go to the first frame only. The list is cleared after it, so a press passed with
// several frames isn't delivered again on each of them.
void step(int frames, std::vector<InputEvent> events = {}) {
    for (int i = 0; i < frames; ++i) {
        engine::Engine::StepFrame(events, 1.0 / 60.0);
        events.clear();
    }
}

// The resets and the in-memory store come before the startup scene is created, so nothing left
// from an earlier run reaches it. Graphics stays open between runs and is opened only once.
void bootGarden() {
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
    step(30);
}

// The values are stored before the menu is shown. Each visit writes them again, so every hold
// starts with 100000 water and dry soil, whatever the last one used up.
void openGarden() {
    Store::SetInt("water_level", 3);
    Store::SetInt("earth_level", 3);
    Store::SetInt("water", 100000);
    Store::SetInt("soil_moisture", 0);
    Store::SetInt("max_soil_moisture", 1000);
    Store::SetString("flower_state", "VEGETATIVE");
    shell::MenuManager::ShowMenu("FLOWER");
    step(20);
}

// If no such widget is found, this gives a default point instead of failing.
engine::Vec2 pumpCentre() {
    return engine::RunnerHooks::Get().widgetCenter("waterButton").value_or(engine::Vec2{});
}

void BM_GardenPumpHeldTenSeconds(benchmark::State& state) {
    bootGarden();
    int saves = 0;
    // Http is offline, so a save is counted by the error line it logs. Searching with rfind from
    // position 0 matches only at the start of a line.
    const int listener = engine::AddLogListener([&](const std::string& line) {
        if (line.rfind("ERROR UPDATING WATER PLANT", 0) == 0) ++saves;
    });
    // A first visit fills the pools of trails, drops and widgets.
    openGarden();
    const engine::Vec2 warm = pumpCentre();
    step(1, {InputEvent::OfPointer(InputEvent::Type::MouseMove, warm),
             InputEvent::OfPointer(InputEvent::Type::MouseDown, warm)});
    step(120);
    step(1, {InputEvent::OfPointer(InputEvent::Type::MouseUp, warm)});
    step(90);
    std::size_t heldFrames = 0, allocations = 0;
    int holds = 0, poured = 0;
    // The warm-up hold was counted too, so its saves are dropped here.
    saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shell::MenuManager::ShowMenu("START");
        step(20);
        openGarden();
        const engine::Vec2 at = pumpCentre();
        // The press takes one untimed frame. With the 599 measured below, the button is down for
        // 600 frames, which is 10 s.
        step(1, {InputEvent::OfPointer(InputEvent::Type::MouseMove, at),
                 InputEvent::OfPointer(InputEvent::Type::MouseDown, at)});
        state.ResumeTiming();
        const std::size_t before = bench::AllocationCount();
        step(599);
        allocations += bench::AllocationCount() - before;
        poured += garden::FlowerMenu::SpentCount();
        heldFrames += 599;
        state.PauseTiming();
        step(1, {InputEvent::OfPointer(InputEvent::Type::MouseUp, at)});
        // Saves logged in these frames after the release still count towards the hold.
        step(90);
        ++holds;
        state.ResumeTiming();
    }
    // The listener refers to a local variable, so it must be removed before this function returns.
    engine::RemoveLogListener(listener);
    state.counters["allocs_per_held_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(heldFrames));
    state.counters["saves_per_hold"] = benchmark::Counter(static_cast<double>(saves) / holds);
    state.counters["units_poured_per_hold"] = benchmark::Counter(static_cast<double>(poured) / holds);
    engine::World::Reset();
    engine::Http::SetOffline(false);
    engine::Device::SetInternetReachable(true);
}

} // namespace

// Three fixed iterations give 3 x 599 = 1797 held frames to average over.
BENCHMARK(BM_GardenPumpHeldTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);
