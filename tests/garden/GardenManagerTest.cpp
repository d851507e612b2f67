/*
 * Plays an offline guest's garden and checks what reaches the key-value store, the scene and the
 * log. Flower records go in through SetFlowerVars or the reload callback and are spread over Store
 * keys; the plant, sun, wind, mound and camera are then compared with what those keys should
 * produce. With no connection a request is refused, so the tests recognise a sent request by its
 * error line in the log. Both fixture names are aliases of one class, which gives two suite names
 * with the same setup.
 */
#include "GardenWorld.h"

#include "economy/FloatingTextManager.h"
#include "engine/Camera.h"
#include "engine/UiText.h"
#include "garden/CherryNodeFlower.h"
#include "garden/CherryNodeVeg.h"
#include "shell/MenuManager.h"
#include "ui/CameraManager.h"
#include "ui/CameraMath.h"

#include <cmath>

using engine::Json;
using engine::Store;
using garden::GardenManager;

namespace {
using FlowerRecords = GardenWorld;
using GardenLife = GardenWorld;
} // namespace

TEST_F(FlowerRecords, AnOfflineGuestHasNothingPlanted) {
    EXPECT_TRUE(GardenManager::IsInitialized());
    EXPECT_EQ(Store::GetString("flower_state"), "UNPLANTED");
    // The fallback of -1 differs from the expected 0, so a missing key cannot pass as a stored
    // zero.
    for (const char* key :
         {"void_level", "air_level", "earth_level", "soil_moisture", "wind_speed", "flower_age",
          "air_boost_max", "fire_boost_max", "water_boost_max", "earth_boost_max"}) {
        EXPECT_TRUE(Store::HasKey(key)) << key;
        EXPECT_EQ(Store::GetInt(key, -1), 0) << key;
    }
    // The fallback "unset" tells a stored empty string from a key that was not written.
    for (const char* key : {"flower_name", "flower_data", "flower_dna", "fruit_type"})
        EXPECT_EQ(Store::GetString(key, "unset"), "") << key;
    for (const char* key : {"powerups", "achievements", "block_log"})
        EXPECT_EQ(Store::GetString(key), "{}") << key;
    EXPECT_FALSE(GardenManager::GetFlower()->Root()) << "the fruit type is not a cherry: nothing is drawn";
    EXPECT_EQ(GardenManager::GetFlower()->GetFlowerHeight(), 0);
}

TEST_F(FlowerRecords, EveryMemberIsCopiedToItsKey) {
    // The members mix types on purpose: the string "2" must be read as the number 2, and 3.9 must
    // be cut to 3, not rounded to 4.
    Json record =
        Json::Parse(R"({"void_level":1,"air_level":"2","fire_level":3.9,"water_level":4,"earth_level":5,
        "time_speed":6,"max_time_speed":10,"soil_moisture":7,"max_soil_moisture":80,"sunshine":9,"wind_speed":2,
        "humidity":11,"flower_id":12,"flower_age":13,"flower_data":{"veg_age":10,"size":10},
        "dna":{"c_0":"#FF0000"},"flower_dna":"ignored","flower_name":"Rosa","flower_state":"BUD",
        "fruit_type":"CHERRY","powerups":{"AIR":1},"achievements":{"SC":2},"block_log":{"2":5}})");
    GardenManager::SetFlowerVars(record);
    // The two boost maxima at the end have no member in the record; applying a record sets them to
    // 3 by itself.
    const std::pair<const char*, int> ints[] = {
        {"void_level", 1},         {"air_level", 2},   {"fire_level", 3},      {"water_level", 4},
        {"earth_level", 5},        {"time_speed", 6},  {"max_time_speed", 10}, {"soil_moisture", 7},
        {"max_soil_moisture", 80}, {"sunshine", 9},    {"wind_speed", 2},      {"humidity", 11},
        {"flower_id", 12},         {"flower_age", 13}, {"air_boost_max", 3},   {"earth_boost_max", 3}};
    for (auto [key, value] : ints)
        EXPECT_EQ(Store::GetInt(key), value) << key;
    EXPECT_EQ(Store::GetString("flower_dna"), R"({"c_0":"#FF0000"})") << "the genes come from \"dna\"";
    // Nested objects are stored as compact JSON text with their members in the order received.
    EXPECT_EQ(Store::GetString("flower_data"), R"({"veg_age":10,"size":10})");
    EXPECT_EQ(Store::GetString("flower_name"), "Rosa") << "strings are stored bare";
    EXPECT_EQ(Store::GetString("flower_state"), "BUD");
    EXPECT_EQ(Store::GetString("powerups"), R"({"AIR":1})");
    EXPECT_EQ(Store::GetString("achievements"), R"({"SC":2})");
    EXPECT_EQ(Store::GetString("block_log"), R"({"2":5})");

    // a record that misses members writes what the reader gives for them, not the defaults
    GardenManager::SetFlowerVarsFromString(R"({"flower_state":"SEED","fruit_type":"CHERRY"})");
    // The first record left 2 here, so the 0 shows that a record replaces the stored values
    // instead of merging with them.
    EXPECT_EQ(Store::GetInt("air_level", -1), 0);
    EXPECT_EQ(Store::GetString("flower_name", "unset"), "");
    EXPECT_EQ(Store::GetString("powerups", "unset"), "");
    EXPECT_EQ(Store::GetInt("air_boost_max"), 3) << "every applied record sets the boost maxima";
    EXPECT_FALSE(GardenManager::GetFlower()->IsShown()) << "a seed is not drawn";

    // An empty Json puts the garden back to the unplanted state, boost maxima included, which
    // separates it from a record that merely lacks members.
    GardenManager::SetFlowerVars(Json());
    EXPECT_EQ(Store::GetString("flower_state"), "UNPLANTED");
    EXPECT_EQ(Store::GetInt("air_boost_max", -1), 0);
}

TEST_F(FlowerRecords, ResumingTheGardenAfterHalfAMinuteAsksTheServerAgain) {
    ASSERT_EQ(shell::MenuManager::GetCurrentMenu(), "START");
    // Clears the log first, so that each call counts just its own errors. The device clock moves
    // while no frame runs, the pause and resume follow, and three frames leave room for the answer
    // to arrive.
    auto resumeAfter = [&](double seconds) {
        log.clear();
        engine::DeviceClock::MoveOn(seconds);
        engine::World::NotifyPause(true);
        engine::World::NotifyPause(false);
        Frames(3);
        return Logged("ERROR RELOADING FLOWER: ");
    };
    EXPECT_EQ(resumeAfter(29), 0) << "29 seconds after the load nothing is sent";
    // The waits add up, because the device clock is not reset between calls: 29 + 2 = 31 seconds
    // since the load, past the half minute.
    EXPECT_EQ(resumeAfter(2), 1) << "31 seconds after it, one reload (refused here: offline)";
    EXPECT_EQ(resumeAfter(31), 1) << "a failed reload keeps the old load time";
    GardenManager::ReloadFlower();
    // A resume 20 seconds after a direct reload is too early for another one. The helper empties
    // the log before it counts, so an error line the direct call has already written does not show
    // up here.
    EXPECT_EQ(resumeAfter(20), 0);
    shell::MenuManager::ShowMenu("FLOWER");
    // Ten minutes is far beyond the half minute, so the zero can come from the open screen alone
    // and not from the elapsed time.
    EXPECT_EQ(resumeAfter(600), 0) << "the flower screen never reloads on resume";
    EXPECT_EQ(Store::GetString("flower_state"), "UNPLANTED") << "an error changes nothing";
}

TEST_F(FlowerRecords, AnUnreadableReloadAnswerChangesNothing) {
    GardenManager::SetFlowerVars(
        Record("FLOWER", R"({"veg_age":20,"size":20,"bushiness":20,"flower_size":3})"));
    // The callback is called directly, with the same second argument both times, so the body alone
    // decides. Text that is not JSON is logged as a reload error and the stored flower stays.
    GardenManager::reloadFlowerFromServerCallback("<html>", "");
    EXPECT_EQ(Logged("ERROR RELOADING FLOWER: "), 1);
    EXPECT_EQ(Store::GetString("flower_state"), "FLOWER");
    // A readable answer after the bad one is applied as usual, so the failure leaves nothing
    // behind that blocks later reloads.
    GardenManager::reloadFlowerFromServerCallback(Record("MATURE", "{}").Dump(), "");
    EXPECT_EQ(Store::GetString("flower_state"), "MATURE");
}

TEST_F(GardenLife, TheSunWindAndMoundFollowTheStore) {
    GardenManager::SetFlowerVars(Record("VEGETATIVE", "{}"));
    // Written after the record, because SetFlowerVars stores a wind speed of its own; ShowGarden
    // then picks up the 5.
    Store::SetInt("wind_speed", 5);
    GardenManager::ShowGarden();
    garden::Sunshine* sun = GardenManager::GetSunshine();
    EXPECT_FLOAT_EQ(sun->spriteRenderer->transform().localScale().x, 500);
    EXPECT_NEAR(sun->spriteRenderer->color.a, 1.0f, 1e-6);
    EXPECT_NEAR(sun->sunshineParticles->startSize.min, 2.4f, 1e-6);
    const engine::Color sky = ui::CameraManager::MainCamera()->backgroundColor;
    EXPECT_NEAR(sky.g, 0.627f, 1e-6);
    EXPECT_NEAR(sky.b, 1, 1e-6);
    auto* floor = GardenManager::GetFlowerPlatform()->GetComponent<engine::MeshRenderer>();
    EXPECT_NEAR(floor->material.color.r, 0.1f, 1e-6);
    EXPECT_NEAR(floor->material.color.a, 0.5f, 1e-6);
    garden::Wind* wind = GardenManager::GetWind();
    EXPECT_NEAR(wind->windParticles->startSpeed.min, 275, 1e-3) << "the wind runs at 7.5";
    // Speed times lifetime stays at 2000, so particles cover the same distance at this wind speed:
    // 275 units a second for about 7.27 seconds.
    EXPECT_NEAR(wind->windParticles->startLifetime.min, 2000 / 275.0f, 1e-3);
    EXPECT_TRUE(wind->windParticles->isPlaying());
    EXPECT_EQ(GardenManager::GetGroundMound()->transform().localScale(), (engine::Vec3{3, 0.25f, 3}));

    // Without sunshine the sun's sprite is switched off and sky and floor turn black, but the
    // floor keeps its alpha of 0.5.
    sun->Shine(0);
    EXPECT_FALSE(sun->spriteRenderer->gameObject().activeSelf());
    EXPECT_EQ(ui::CameraManager::MainCamera()->backgroundColor, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(floor->material.color, (engine::Color{0, 0, 0, 0.5f}));
    Store::SetInt("wind_speed", 0);
    // StartWind reads the speed from the Store again, so a changed value takes effect on this
    // call; at 0 the emission stops.
    wind->StartWind();
    EXPECT_FALSE(wind->windParticles->isEmitting());

    GardenManager::HideGarden();
    EXPECT_FALSE(sun->gameObject().activeSelf());
    EXPECT_FALSE(GardenManager::GetFlower()->gameObject().activeSelf());
    EXPECT_TRUE(GardenManager::GetFlowerPlatform()->activeSelf()) << "the floor stays";
}

TEST_F(GardenLife, ZoomingFramesThePlantHeight) {
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":72,"size":360,"bushiness":720})"));
    // With 0 the camera has arrived after a single frame; the later zoom with 0.15 is given half a
    // second to finish.
    GardenManager::ZoomOut(0);
    Frames(1);
    // 124 is the height this growth data gives. Zooming out uses 0.6 as the plant's share of the
    // view and zooming in 0.9, so the same height ends at two distances.
    const engine::Vec3 out = ui::FlowerZoomDestination(124, 0.6f, 60);
    const engine::Vec3 at = ui::CameraManager::MainCamera()->transform().position();
    EXPECT_NEAR(at.y, out.y, 1e-2);
    EXPECT_NEAR(at.z, out.z, 1e-2);
    GardenManager::ZoomIn(0.15f);
    Seconds(0.5);
    EXPECT_NEAR(ui::CameraManager::MainCamera()->transform().position().z,
                ui::FlowerZoomDestination(124, 0.9f, 60).z, 1e-2);
    // a seedling's height is below 1: the framing uses 1
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":0.5})"));
    GardenManager::ZoomOut(0);
    Frames(1);
    EXPECT_NEAR(ui::CameraManager::MainCamera()->transform().position().z,
                ui::FlowerZoomDestination(1, 0.6f, 60).z, 1e-3);
}

TEST_F(GardenLife, ANarrowScreenWidensTheFramingForTheLeanInAStrongWind) {
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":20,"size":40,"bushiness":60})", 40, 7));
    const float h = GardenManager::GetFlower()->GetFlowerHeight();
    EXPECT_FLOAT_EQ(GardenManager::FramedHeight(h, 0.6f, 16.0f / 9), h) << "a wide screen frames the plant";
    // An unwidened frame has a half width of 0.75 / 0.6 * 0.5625 = 0.70 h here, which already
    // holds the lean of sin(0.7) = 0.64 h, so nothing has to grow.
    EXPECT_FLOAT_EQ(GardenManager::FramedHeight(h, 0.6f, 9.0f / 16), h) << "a phone held upright too";
    // At 9:20 the half width would be 0.75 / 0.6 * 0.45 = 0.56 h, less than the lean of 0.64 h.
    // The framed height must therefore grow to at least about 1.15 h.
    const float narrow = GardenManager::FramedHeight(h, 0.6f, 9.0f / 20);
    EXPECT_GT(narrow, h);
    // half the view's width then holds the farthest lean
    const float halfWidth = 0.75f * narrow / 0.6f * (9.0f / 20);
    EXPECT_GE(halfWidth, h * std::sin(2 * 0.35f));
    // The growth data is the same as before, so h still holds and the missing wind is the single
    // difference.
    GardenManager::SetFlowerVars(Record("VEGETATIVE", R"({"veg_age":20,"size":40,"bushiness":60})", 40, 0));
    EXPECT_FLOAT_EQ(GardenManager::FramedHeight(h, 0.6f, 9.0f / 20), h) << "no wind, no lean";
}

TEST_F(FlowerRecords, TheEditorReloadsTheFlowerWithTheRKeyOnGardenScreens) {
    // Steps the press and the release by hand, since the key events must be handed to the input
    // before the world step that reads them. The release at the end makes the next call a fresh
    // key press.
    auto pressR = [&] {
        log.clear();
        engine::Time::BeginFrame(1.0 / 60);
        engine::Input::BeginFrame(
            {engine::InputEvent::OfKey(engine::InputEvent::Type::KeyDown, engine::Key::R)});
        engine::World::Step();
        Frames(2, 1.0 / 60);
        engine::Time::BeginFrame(1.0 / 60);
        engine::Input::BeginFrame(
            {engine::InputEvent::OfKey(engine::InputEvent::Type::KeyUp, engine::Key::R)});
        engine::World::Step();
        return Logged("Reloading");
    };
    EXPECT_EQ(pressR(), 0) << "only in the editor";
    Store::SetString("platform", "EDITOR");
    EXPECT_EQ(pressR(), 1);
    // The same press also sent the request, which is refused offline; the log still holds its
    // error because pressR clears it at the start and not at the end.
    EXPECT_EQ(Logged("ERROR RELOADING FLOWER: "), 1);
    shell::MenuManager::ShowMenu("FLOWER");
    EXPECT_EQ(pressR(), 0) << "not on the flower screen";
}

// The bee's visit ends with a line on the garden's message line, where the garden's other
// messages stand and the player can read it.
TEST_F(GardenLife, APollinationIsToldWhereTheGardensMessagesStand) {
    GardenManager::SetFlowerVars(Record("FLOWER",
                                        R"({"veg_age":72,"size":360,"bushiness":720,"flower_age":1,)"
                                        R"("flower_size":3,"flower_petal_count":6})"));
    shell::MenuManager::ShowMenu("FLOWER");
    Frames(20);
    garden::Bee* bee = GardenManager::GetBee();
    ASSERT_NE(bee, nullptr);
    bee->StartFly();
    // Shortens the stay on the blossom, which otherwise lasts about eight seconds.
    bee->waitTime = 0.1f;
    // The frame limit turns a bee that never lands into a failed assertion below instead of an
    // endless loop.
    for (int frame = 0; frame < 20000 && !bee->isLeaving; ++frame)
        Frames(1);
    ASSERT_TRUE(bee->isLeaving) << "the bee landed and waited";
    const engine::UiText* line = economy::FloatingTextManager::MenuText();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->gameObject().activeSelf());
    EXPECT_EQ(line->text(), "Blossom pollinated!\nOh my...");
}
