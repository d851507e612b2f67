// Every garden screen over a grown plant, one picture each, at a desktop, a 4:3 and a 20:9 phone
// screen: garden_screens_gallery OUTPUT_DIR. The plant is a flower record applied as a server
// answer would be; the screens are reached by their buttons where one leads there.
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Json.h"
#include "engine/Options.h"
#include "engine/RunnerHooks.h"
#include "engine/Store.h"
#include "garden/GardenManager.h"
#include "menus/TitleScreen.h"
#include "online/LoginManager.h"
#include "shell/InitializerScript.h"
#include "shell/MenuManager.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::Json;

void step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine::Engine::StepFrame({}, 1.0 / 60.0);
}

// Presses a widget by its key, at the place where it is at this moment. A key that is not found,
// or an unset hook, prints a line and returns without failing the run, so the next picture then
// shows the screen that was already open.
void click(const std::string& key) {
    auto& hooks = engine::RunnerHooks::Get();
    const auto centre = hooks.widgetCenter ? hooks.widgetCenter(key) : std::nullopt;
    if (!centre) {
        std::printf("no widget %s\n", key.c_str());
        return;
    }
    using T = engine::InputEvent::Type;
    // Press and release go into separate frames, so the widget sees the button held before it
    // comes up. The move comes first to put the pointer over the widget.
    engine::Engine::StepFrame({engine::InputEvent::OfPointer(T::MouseMove, *centre),
                               engine::InputEvent::OfPointer(T::MouseDown, *centre)},
                              1.0 / 60.0);
    engine::Engine::StepFrame({engine::InputEvent::OfPointer(T::MouseUp, *centre)}, 1.0 / 60.0);
}

// Only the state differs between calls; growth, levels and amounts stay the same. A "SEED" or
// "UNPLANTED" record therefore still carries a full-grown plant's data, and the screens have to go
// by the state.
Json record(const char* state) {
    Json r = Json::Object();
    r.Set("flower_state", state)
        .Set("fruit_type", "CHERRY")
        .Set("flower_name", "Blossom")
        .Set("flower_data",
             Json::Parse(R"({"veg_age":66,"size":205,"bushiness":350,"flower_age":1,"flower_size":2.6,)"
                         R"("flower_petal_count":8,"flower_brightness":9000,"maturity":1,"fruit_size":1.6,)"
                         R"("fruit_sweetness":1200,"fruit_value":4.2})"))
        .Set("dna", Json::Parse(R"({"c_0":"#F6A5C0","c_1":"#FFF4FA","c_2":"#FFD23F"})"))
        .Set("soil_moisture", 40)
        .Set("max_soil_moisture", 100)
        .Set("earth_level", 3)
        .Set("water_level", 3)
        .Set("fire_level", 4)
        .Set("air_level", 3)
        .Set("void_level", 1)
        .Set("max_time_speed", 10)
        .Set("sunshine", 3)
        .Set("wind_speed", 2)
        .Set("flower_age", 90061)
        .Set("coins", 250)
        .Set("gems", 12)
        .Set("water", 1234)
        .Set("earth", 456)
        .Set("fire", 123456)
        .Set("air", 12000)
        .Set("void", 40)
        .Set("powerups", Json::Object());
    return r;
}

// Walks through the screens in one session, so the order matters: a click needs the screen that
// the lines above it opened. Returns whether every picture was saved.
bool shoot(const std::filesystem::path& folder, int width, int height) {
    engine::Options options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.seed = 1;
    options.offline = true;
    options.store = (folder / "garden-screens-gallery-store.db").string();
    std::filesystem::remove(options.store);
    // Services start first, then the offscreen surface is opened, and the scene is created on top
    // of both.
    engine::Engine::StartServices(options);
    engine::Graphics::OpenOffscreen(width, height);
    shell::InitializerScript::CreateStartupScene();
    step(3);
    online::LoginManager::LoginAsOfflineGuest();
    engine::Store::SetInt("high_score", 1);
    step(120);
    menus::TitleScreen::tryStart();
    step(30);
    bool ok = true;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Runs 40 frames, two thirds of a second, before the picture so that a screen just opened can
    // finish moving in. It also folds the result into ok, which it captures by reference.
    auto save = [&](const std::string& name) {
        step(40);
        const std::string path = (folder / ("garden-" + name + "-" + size + ".png")).string();
        const bool saved = engine::Graphics::SaveScreenshot(path);
        std::printf("%s %s\n", saved ? "saved" : "NOT SAVED", path.c_str());
        ok = ok && saved;
    };
    using shell::MenuManager;
    // The record goes in before the menu is shown, so the screen opens on a plant that is already
    // there.
    garden::GardenManager::SetFlowerVars(record("FLOWER"));
    MenuManager::ShowMenu("START");
    click("FlowerStartButton");
    save("flower");
    for (const char* menu : {"WATER", "EARTH", "FIRE", "AIR", "VOID"}) {
        MenuManager::ShowMenu(menu);
        // The menu code becomes part of the file name, as in garden-care-WATER-1280x720.png.
        save(std::string("care-") + menu);
    }
    MenuManager::ShowMenu("FLOWER");
    // click aims at the button's current centre, so the screen gets a third of a second to settle
    // before it is used.
    step(20);
    click("beeButton");
    save("bee");
    click("bestBreezeButton");
    click("badBreezeButton");
    save("bee-question");
    click("beeRejectButton");
    MenuManager::ShowMenu("FLOWER");
    step(20);
    click("flowerDetailButton");
    save("detail");
    MenuManager::ShowMenu("FLOWER_GROW");
    save("grow");
    // Harvesting is reached from the flower screen of a mature plant, so the state changes before
    // the menu is shown again.
    garden::GardenManager::SetFlowerVars(record("MATURE"));
    MenuManager::ShowMenu("FLOWER");
    save("flower-mature");
    click("harvestFruit");
    save("harvest");
    garden::GardenManager::SetFlowerVars(record("SEED"));
    MenuManager::ShowMenu("FLOWER");
    save("flower-seed");
    click("discardSeedButton");
    save("flower-discard");
    // Answering no keeps the seed, which the planting click below still needs.
    click("discardSeedNoButton");
    step(5);
    click("plantParentSeed");
    save("plant");
    auto& hooks = engine::RunnerHooks::Get();
    // The typing hook may be unset; the name is then left out and the walk goes on.
    if (hooks.typeText) hooks.typeText("plantNameField", "Rosebud");
    // Return goes down in one frame and up in the next, a full key stroke that confirms the name
    // typed into the field.
    engine::Engine::StepFrame(
        {engine::InputEvent::OfKey(engine::InputEvent::Type::KeyDown, engine::Key::Return)}, 1.0 / 60.0);
    engine::Engine::StepFrame(
        {engine::InputEvent::OfKey(engine::InputEvent::Type::KeyUp, engine::Key::Return)}, 1.0 / 60.0);
    save("plant-confirm");
    // The empty garden comes last because no later step needs a plant.
    garden::GardenManager::SetFlowerVars(record("UNPLANTED"));
    MenuManager::ShowMenu("FLOWER");
    save("flower-unplanted");
    // The services stop before the store file is removed, so it is no longer in use when it is
    // deleted.
    engine::Engine::StopServices();
    std::filesystem::remove(options.store);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "garden-screens-gallery";
    std::filesystem::create_directories(folder);
    const std::vector<std::pair<int, int>> sizes{{1280, 720}, {1024, 768}, {1600, 720}};
    bool ok = true;
    // The call comes before ok in the condition, so a failed size does not keep the later ones
    // from being drawn.
    for (auto [w, h] : sizes)
        ok = shoot(folder, w, h) && ok;
    return ok ? 0 : 1;
}
