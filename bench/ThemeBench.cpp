#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "puzzle/GameManager.h"
#include "shell/InitializerScript.h"
#include "themes/AssetManager.h"
#include "themes/Theme.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void frame() {
    engine::Engine::StepFrame({}, 1.0 / 60.0);
}

// Scene objects and renderers that belong to a theme other than `id`: well pieces beyond the
// theme's own, and drawn sprites from another theme's folder (the title's emblems excepted).
struct Leftovers {
    int themeComponents = 0, wellTiles = 0, foreignPictures = 0;
};

Leftovers countLeftovers(int id) {
    Leftovers left;
    for (const auto& component : themes::AssetManager::instance->gameObject().components())
        if (dynamic_cast<const themes::Theme*>(component.get())) ++left.themeComponents;
    const std::string folder = id == 1 || id == 2 || id == 4 ? "Bundles/" + std::to_string(id) + "/" : "-";
    for (const engine::GameObject* object : engine::World::Objects())
        if (object && object->name() == "WellTile") ++left.wellTiles;
    for (const engine::Renderer* renderer : engine::World::Renderers()) {
        const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(renderer);
        if (!sprite || !sprite->sprite || !sprite->gameObject().activeInHierarchy()) continue;
        const std::string& name = sprite->sprite->name;
        if (name.rfind("Bundles/", 0) == 0 && name.rfind(folder, 0) != 0 &&
            sprite->gameObject().name().rfind("TitleScreen", 0) != 0)
            ++left.foreignPictures;
    }
    return left;
}

// Applying each theme in turn over a paused game (blocks in the well, a pair in the air), each
// switch followed by the frame that takes the old pieces away. After every theme has been seen
// once, a switch makes and loses nothing: the object and texture counts stay where they were.
void BM_SwitchTheme(benchmark::State& state) {
    const std::string storePath =
        (std::filesystem::temp_directory_path() / ("elemora-theme-bench-" + std::to_string(getpid()) + ".db"))
            .string();
    engine::Options options;
    options.headless = true;
    options.offline = true;
    options.store = storePath;
    options.seed = 1;
    engine::Engine::StartServices(options);
    shell::InitializerScript::CreateStartupScene();
    frame();
    engine::Store::SetInt("high_score", 1);
    puzzle::GameManager::StartNewGameFromMenu();
    for (int i = 0; i < 90; ++i)
        frame();
    // Held still, so only the switches change the scene.
    puzzle::GameManager::DoPause();
    frame();
    constexpr int ids[] = {0, 1, 2, 4};
    // Every theme once, its pictures loaded from the asset folder: the first switch to a theme.
    double coldWorst = 0;
    for (int id : ids) {
        const auto start = std::chrono::steady_clock::now();
        themes::AssetManager::UpdateTheme(id);
        frame();
        coldWorst = std::max(
            coldWorst,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const std::size_t objects = engine::World::ObjectCount();
    const std::size_t textures = engine::TextureCount();
    int next = 0, worst = 0;
    Leftovers left;
    for (auto _ : state) {
        const int id = ids[next++ % 4];
        themes::AssetManager::UpdateTheme(id);
        frame();
        state.PauseTiming();
        const Leftovers now = countLeftovers(id);
        const int extra = now.themeComponents - 1 + now.wellTiles - (id == 1 ? 4 : 3) + now.foreignPictures;
        worst = std::max(worst, extra);
        left = now;
        state.ResumeTiming();
    }
    // Compared on the theme the counts were taken on.
    themes::AssetManager::UpdateTheme(ids[3]);
    frame();
    state.counters["first_switch_worst_ms"] = coldWorst;
    state.counters["objects_gained"] =
        static_cast<double>(engine::World::ObjectCount()) - static_cast<double>(objects);
    state.counters["textures_gained"] =
        static_cast<double>(engine::TextureCount()) - static_cast<double>(textures);
    state.counters["leftover_theme_parts"] = worst;
    state.counters["theme_components"] = left.themeComponents;
    engine::Engine::StopServices();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(storePath + suffix);
}
BENCHMARK(BM_SwitchTheme)->Unit(benchmark::kMillisecond);

} // namespace
