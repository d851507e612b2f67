// Start-up of the engine to its first drawn frame: services, an offscreen renderer, one scene
// with a camera and a sprite, one logic step and one drawn frame.
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {
using namespace engine;

void BM_EngineStartToFirstDrawnFrame(benchmark::State& state) {
    std::string store = (std::filesystem::temp_directory_path() / "elemora-startup-bench.db").string();
    for (auto _ : state) {
        Options options;
        options.headless = true;
        options.store = store;
        options.seed = 1;
        Engine::StartServices(options);
        Graphics::OpenOffscreen(options.width, options.height);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->AddComponent<Camera>()->orthographicSize = 7.5f;
        cameraObject->transform().SetPosition({2.5f, 7, -10});
        auto* sprite = GameObject::Create("tile")->AddComponent<SpriteRenderer>();
        sprite->sprite = Resources::LoadSprite("Sprites/blank_tile");
        Engine::StepFrame({}, 1.0 / 60);
        Graphics::DrawFrame();
        Engine::StopServices();
        Resources::Clear();
    }
    std::filesystem::remove(store);
}
BENCHMARK(BM_EngineStartToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
