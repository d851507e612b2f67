// The garden as the start menu shows it, one picture per flower state, with no wind and with a
// strong one, at a desktop, a large, a 4:3 and a phone screen (landscape): garden_gallery OUTPUT_DIR. The
// states are flower records applied as a server answer would be.
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Json.h"
#include "engine/Options.h"
#include "engine/Store.h"
#include "garden/GardenManager.h"
#include "menus/TitleScreen.h"
#include "online/LoginManager.h"
#include "shell/InitializerScript.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::Json;

// Advances the game by fixed frames of 1/60 s without input, so 60 frames are one simulated second
// however long they take to compute.
void step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine::Engine::StepFrame({}, 1.0 / 60.0);
}

// One row of the picture table. The last three fields have defaults, so a row may stop after the
// growth data; a row that sets the bee must spell out moisture and recovering before it, as the
// fields are filled by position.
struct GardenState {
    const char* name;
    const char* state;
    const char* data; // growth data
    int moisture = 40;
    bool recovering = false;
    bool bee = false;
};

// One set of genes serves every state, so the pictures differ by growth, moisture and wind and not
// by genes.
const char* const kGenes = R"({"c_0":"#F6A5C0","c_1":"#FFF4FA","c_2":"#FFD23F"})";

// The name goes into the file name and must be unique, or a later picture overwrites an earlier
// one. "wilted" and "recovering" repeat the growth data of "grown", so the three can be compared
// side by side. Thirteen states, two winds and four sizes make 104 pictures.
const std::vector<GardenState> kStates = {
    {"unplanted", "UNPLANTED", "{}"},
    {"seed", "SEED", R"({"veg_age":0,"size":0,"bushiness":0})"},
    {"sprout", "VEGETATIVE", R"({"veg_age":3,"size":3,"bushiness":3})"},
    {"young", "VEGETATIVE", R"({"veg_age":20,"size":40,"bushiness":60})"},
    {"grown", "VEGETATIVE", R"({"veg_age":48,"size":150,"bushiness":250})"},
    {"bud", "BUD",
     R"({"veg_age":52,"size":160,"bushiness":270,"flower_age":0.6,"flower_size":2.4,)"
     R"("flower_petal_count":8})"},
    {"flower", "FLOWER",
     R"({"veg_age":60,"size":190,"bushiness":320,"flower_age":1,"flower_size":2.6,"flower_petal_count":8,)"
     R"("flower_brightness":9000})"},
    {"fruit", "FRUIT",
     R"({"veg_age":64,"size":200,"bushiness":340,"flower_age":1,"flower_size":2.6,"flower_petal_count":8,)"
     R"("flower_brightness":9000,"maturity":0.5,"fruit_size":1.2,"fruit_sweetness":500})"},
    {"mature", "MATURE",
     R"({"veg_age":66,"size":205,"bushiness":350,"flower_age":1,"flower_size":2.6,"flower_petal_count":8,)"
     R"("flower_brightness":9000,"maturity":1,"fruit_size":1.6,"fruit_sweetness":1200,"fruit_value":4.2})"},
    {"bee", "FLOWER",
     R"({"veg_age":60,"size":190,"bushiness":320,"flower_age":1,"flower_size":2.6,"flower_petal_count":8,)"
     R"("flower_brightness":9000})",
     40, false, true},
    {"wilted", "VEGETATIVE", R"({"veg_age":48,"size":150,"bushiness":250})", 0},
    {"recovering", "VEGETATIVE", R"({"veg_age":48,"size":150,"bushiness":250})", 40, true},
    // the tallest plant the server's growth rules can make: every level at its top, a bee at the end
    {"tallest", "MATURE",
     R"({"veg_age":220,"size":1364,"bushiness":3256,"flower_age":1,"flower_size":3.35,"flower_petal_count":18,)"
     R"("flower_brightness":690746,"maturity":1,"fruit_size":2.47,"fruit_sweetness":5220,"fruit_value":5})"},
};

// Moisture is a parameter of its own instead of being read from the state, so that show can apply
// a dry record of the same plant first.
Json record(const GardenState& s, int wind, int moisture) {
    Json r = Json::Object();
    // The state is turned into a std::string before the comparison because == on two C strings
    // would compare their addresses.
    r.Set("flower_state", s.state)
        .Set("fruit_type", std::string(s.state) == "UNPLANTED" ? "" : "CHERRY")
        .Set("flower_name", "Blossom")
        .Set("flower_data", Json::Parse(s.data))
        .Set("dna", Json::Parse(kGenes))
        .Set("soil_moisture", moisture)
        .Set("max_soil_moisture", 100)
        .Set("earth_level", 3)
        .Set("water_level", 3)
        .Set("fire_level", 10)
        .Set("air_level", 7)
        .Set("sunshine", 10)
        .Set("wind_speed", wind)
        .Set("time_speed", wind > 0 ? 40 : 0)
        .Set("powerups", Json::Object());
    return r;
}

// Applies the state, shows the garden and runs it up to the moment worth a picture; the caller
// saves it.
void show(const GardenState& s, int wind) {
    if (s.recovering) {
        // A recovery is a change, so the plant first gets a record with no moisture and then the
        // moist one. The moist record alone would not show it coming back from dry.
        garden::GardenManager::SetFlowerVars(record(s, wind, 0));
        garden::GardenManager::SetFlowerVars(record(s, wind, s.moisture));
    } else {
        garden::GardenManager::SetFlowerVars(record(s, wind, s.moisture));
    }
    garden::GardenManager::ShowGarden();
    // A duration of 0 puts the camera at its framing without a slide, so the picture does not
    // depend on how far a zoom has got.
    garden::GardenManager::ZoomOut(0);
    // strong wind is caught mid-gust; the recovery halfway; the bee on the flower
    step(s.recovering ? 30 : 45);
    if (s.bee) {
        garden::GardenManager::GetBee()->StartFly();
        // Waits for the bee to settle, but for 1800 frames (30 s) at most, so a bee that does not
        // arrive cannot hang the run.
        for (int i = 0; i < 60 * 30 && !garden::GardenManager::GetBee()->isWaiting; ++i)
            step(1);
        step(30);
    }
}

// Runs one complete engine session for a screen size and returns whether all of its pictures were
// saved.
bool shoot(const std::filesystem::path& folder, int width, int height) {
    engine::Options options;
    options.headless = true;
    options.width = width;
    options.height = height;
    // A fixed seed makes the engine's random choices repeat from run to run, so pictures of two
    // runs can be compared.
    options.seed = 1;
    options.offline = true;
    options.store = (folder / "garden-gallery-store.db").string();
    // A store left by an interrupted run would bring its saved values into this one.
    std::filesystem::remove(options.store);
    engine::Engine::StartServices(options);
    engine::Graphics::OpenOffscreen(width, height);
    shell::InitializerScript::CreateStartupScene();
    step(3);
    online::LoginManager::LoginAsOfflineGuest();
    engine::Store::SetInt("high_score", 1); // a player who has played: the menus are open
    step(120);                              // the title animation
    menus::TitleScreen::tryStart();
    step(30);
    bool ok = true;
    for (int wind : {0, 7})
        for (const GardenState& s : kStates) {
            // The states follow each other in one running scene, so whatever a state leaves behind
            // is still there for the next one. That is why the bee is switched off again after its
            // picture.
            show(s, wind);
            const std::string path =
                (folder / ("garden-" + std::string(s.name) + (wind ? "-wind-" : "-calm-") +
                           std::to_string(width) + "x" + std::to_string(height) + ".png"))
                    .string();
            const bool saved = engine::Graphics::SaveScreenshot(path);
            std::printf("%s %s\n", saved ? "saved" : "NOT SAVED", path.c_str());
            if (s.bee)
                garden::GardenManager::GetBee()->gameObject().SetActive(false); // only in its own picture
            // A failed save is remembered but does not stop the loop, so the remaining pictures
            // are still tried.
            ok = ok && saved;
        }
    engine::Engine::StopServices();
    std::filesystem::remove(options.store);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "garden-gallery";
    // The folder must exist before shoot runs, since the store as well as the pictures go into it.
    std::filesystem::create_directories(folder);
    const std::vector<std::pair<int, int>> sizes{{1280, 720}, {1920, 1080}, {1024, 768}, {1600, 720}};
    bool ok = true;
    // shoot stands left of && so that it runs for every size; with ok first, one failure would
    // skip the sizes after it.
    for (auto [w, h] : sizes)
        ok = shoot(folder, w, h) && ok;
    return ok ? 0 : 1;
}
