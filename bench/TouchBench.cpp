/*
 * Times the touch pass of a running phone game and counts the allocations each call makes.
 * startTouchGame resets the engine's global state, puts the managers on one object and steps
 * frames until a block pair is in play. The benchmark then presses three pointers, lets them rest
 * for ten frames and calls processTouches in the timed loop, with a receiver that counts commands
 * instead of moving the pair. Since the engine state is global, set-up must come before any screen
 * position is read, and the world and platform are put back at the end.
 */
#include "AllocationCounter.h"
#include "engine/Camera.h"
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
#include "ui/CameraManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
using namespace puzzle;
using T = engine::InputEvent::Type;

void frame(const std::vector<engine::InputEvent>& events = {}) {
    // Clock first, then input, then the world, so the step runs with this frame's time and events.
    // Without events no finger goes down or up.
    engine::Time::BeginFrame(1.0 / 60.0);
    engine::Input::BeginFrame(events);
    engine::World::Step();
}

// A phone game in a scheme, the first pair in play.
void startTouchGame(const std::string& scheme) {
    engine::World::Reset();
    engine::Store::OpenMemory();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::Seed(3);
    engine::Device::SetPlatform("ANDROID");
    engine::Device::SetScreenSize(1280, 720);
    engine::GameObject* root = engine::GameObject::Create("Manager");
    root->AddComponent<ui::CameraManager>();
    root->AddComponent<GameManager>();
    root->AddComponent<BlockPairManager>();
    root->AddComponent<BlockControlManager>();
    root->AddComponent<DestroyBlockManager>();
    root->AddComponent<ControlsManager>();
    GameManager::Initialize();
    BlockPairManager::Initialize();
    DestroyBlockManager::Initialize();
    BlockControlManager::Initialize();
    ControlsManager::InitializeControlsFromPrefs();
    engine::Store::SetInt("high_score", 1);
    // Stored before StartNewGame, so the scheme is already there when the game begins.
    engine::Store::SetString("mobile_control", scheme);
    GameManager::StartNewGame();
    // Gives the pair at most 60 frames, one second of game time, to appear.
    for (int k = 0; k < 60 && !BlockPairManager::LeftBlock(); ++k)
        frame();
}

// Counts the moves instead of making them, so the pair stays where it is.
struct CountingMoves final : PairCommands {
    long count = 0;
    void doLeft() override { ++count; }
    void doRight() override { ++count; }
    void doLeftHold() override { ++count; }
    void doRightHold() override { ++count; }
    void doRotate(int) override { ++count; }
    void doFullDrop() override { ++count; }
    void softDropOn() override { ++count; }
    void doPause() override { ++count; }
};

// Needs a main camera, which it uses unchecked; the depth is dropped.
engine::Vec2 screenOf(engine::Vec3 world) {
    engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// One frame of the game with three fingers resting on the controls: the touch pass finds each
// finger's control through the hit areas, every frame.
void BM_TouchPassThreeFingers(benchmark::State& state) {
    startTouchGame("BALANCED");
    ControlButtons& buttons = BlockControlManager::Buttons();
    const engine::Vec2 left = screenOf(buttons.Object(TouchControl::LeftMove)->transform().position());
    const engine::Vec2 ccw = screenOf(buttons.Object(TouchControl::CcwRotate)->transform().position());
    const engine::Vec2 beside = screenOf({-4, 12, 0});
    // Separate pointer ids, 0 to 2, keep the fingers apart. No release follows, so they stay down.
    frame({engine::InputEvent::OfPointer(T::TouchDown, left, 0),
           engine::InputEvent::OfPointer(T::TouchDown, ccw, 1),
           engine::InputEvent::OfPointer(T::TouchDown, beside, 2)});
    for (int k = 0; k < 10; ++k)
        frame();
    CountingMoves moves;
    int rotation = 0;
    // Taken after the set-up, whose allocations would otherwise be counted.
    const std::size_t before = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        // No frame is stepped between calls, so each one meets the same resting fingers.
        benchmark::DoNotOptimize(buttons.processTouches(moves, rotation));
        ++frames;
    }
    benchmark::DoNotOptimize(moves.count);
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames ? frames : 1);
    engine::World::Reset();
    // The platform outlives the world reset and would otherwise stay "ANDROID" for later
    // benchmarks.
    engine::Device::SetPlatform(engine::Device::BuildPlatform());
}
BENCHMARK(BM_TouchPassThreeFingers);
} // namespace
