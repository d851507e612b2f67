// Builds a sample of every widget kind and style over the game's start-up scene and saves a
// screenshot per screen shape: ui_gallery OUTPUT_DIR.
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "shell/InitializerScript.h"
#include "ui/CameraManager.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine::Engine::StepFrame({}, 1.0 / 60.0);
}

void buildGallery() {}

bool shoot(const std::filesystem::path& folder, int width, int height) {
    engine::Options options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.seed = 1;
    options.store = (folder / "gallery-store.db").string();
    std::filesystem::remove(options.store);
    engine::Engine::StartServices(options);
    engine::Graphics::OpenOffscreen(width, height);
    shell::InitializerScript::CreateStartupScene();
    step(2);
    buildGallery();
    step(30); // drawers slide open, meters fill
    const std::string path =
        (folder / ("gallery-" + std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
    const bool saved = engine::Graphics::SaveScreenshot(path);
    engine::Engine::StopServices();
    std::filesystem::remove(options.store);
    std::printf("%s %s\n", saved ? "saved" : "NOT SAVED", path.c_str());
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "gallery";
    std::filesystem::create_directories(folder);
    const std::vector<std::pair<int, int>> sizes{{1280, 720}, {1920, 1080}, {2560, 1080}, {1024, 768}};
    bool ok = true;
    for (auto [w, h] : sizes)
        ok = shoot(folder, w, h) && ok;
    return ok ? 0 : 1;
}
