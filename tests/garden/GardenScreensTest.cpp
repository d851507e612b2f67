// The garden screens on an offline guest's garden: the pump held frame by frame, and the texts the
// screens write.
#include "GardenWorld.h"

#include "engine/RunnerHooks.h"
#include "garden/BeeMenu.h"
#include "garden/ElementCareMenu.h"
#include "garden/FlowerDetailMenu.h"
#include "garden/FlowerGrowMenu.h"
#include "garden/FlowerHarvestMenu.h"
#include "garden/FlowerMenu.h"
#include "garden/GardenLayout.h"
#include "garden/PlantSeedMenu.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/SliderManager.h"

using engine::Json;
using engine::Store;
using garden::FlowerMenu;

namespace {

// Fixture that opens the flower screen on a chosen soil and works its pump button with real
// pointer events, so that a press passes through the same input path as a player's finger.
class Pump : public GardenWorld {
protected:
    // The Store is filled before the screen opens, because the screen decides from these values
    // which buttons to show. Both the water and the earth level default to 1 here, which is what
    // the pump button needs. The 20 frames let the menu change finish.
    void OpenGarden(int water, int moisture, int capacity, int waterLevel = 1) {
        Store::SetInt("water_level", waterLevel);
        Store::SetInt("earth_level", 1);
        Store::SetInt("water", water);
        Store::SetInt("soil_moisture", moisture);
        Store::SetInt("max_soil_moisture", capacity);
        Store::SetString("flower_state", "VEGETATIVE");
        shell::MenuManager::ShowMenu("FLOWER");
        Frames(20);
    }
    // Runs one frame with a pointer event on the pump's centre. It returns void because
    // ASSERT_TRUE can only be used in such functions; a failed assertion leaves this helper, not
    // the calling test.
    static void Pointer(engine::InputEvent::Type type) {
        auto& hooks = engine::RunnerHooks::Get();
        const auto centre = hooks.widgetCenter("waterButton");
        ASSERT_TRUE(centre.has_value());
        engine::Time::BeginFrame(1.0 / 60.0);
        // The move comes before the press or release, so the pointer is already over the button
        // when that event is handled.
        engine::Input::BeginFrame(
            {engine::InputEvent::OfPointer(engine::InputEvent::Type::MouseMove, *centre),
             engine::InputEvent::OfPointer(type, *centre)});
        engine::Http::Poll();
        engine::World::Step();
    }
    // Down for `frames` frames (the press's own frame included).
    void Press(int frames) {
        Pointer(engine::InputEvent::Type::MouseDown);
        // Pointer has already run the first frame, hence one less here: Press(60) holds for
        // exactly 60 frames.
        Frames(frames - 1);
    }
    void Release() { Pointer(engine::InputEvent::Type::MouseUp); }
};

} // namespace

TEST_F(Pump, SixtyFramesHeldPourTwelveUnitsAndOneSaveAfterTheRelease) {
    OpenGarden(100, 0, 60);
    Press(60);
    // 60 / 5 = 12 units are poured, and 100 - 12 leaves 88.
    EXPECT_EQ(Store::GetInt("water"), 88) << "one unit every fifth frame";
    EXPECT_EQ(FlowerMenu::PouredCount(), 12);
    EXPECT_EQ(Logged("ERROR UPDATING WATER PLANT"), 0) << "nothing is sent while the pump is held";
    Release();
    // The save is sent some frames after the release, so the test waits for it before it counts.
    Frames(80);
    EXPECT_EQ(Logged("ERROR UPDATING WATER PLANT: No network connection"), 1)
        << "the click and the hold's end";
    // The refused save gives the 12 poured units back: 88 + 12 = 100.
    EXPECT_EQ(Store::GetInt("water"), 100) << "no water is lost to a missing connection";
    EXPECT_FALSE(ui::ButtonManager::GetButton("waterButton")->interactable()) << "one watering a visit";
}

TEST_F(Pump, FillingTheSoilStopsThePourAndSavesWhileTheFingerIsDown) {
    // The soil has room for 60 - 57 = 3 units, which are in after about 15 of the 60 frames. The
    // pour then ends by itself and saves while the button is still down.
    OpenGarden(100, 57, 60);
    Press(60);
    EXPECT_EQ(Store::GetInt("water"), 100) << "the refused save gave the three units back";
    EXPECT_EQ(Logged("ERROR UPDATING WATER PLANT"), 1);
    Release();
    Frames(80);
    // The count stays at 1, so the release after a pour that ended by itself does not save a
    // second time.
    EXPECT_EQ(Logged("ERROR UPDATING WATER PLANT"), 1);
}

TEST_F(Pump, AFullSoilOrNoWaterPoursNothing) {
    struct Case {
        const char* name;
        int water, moisture;
    };
    // Each case blocks the pour for one reason alone: the first has water but no room in the soil,
    // the second has room but no water.
    for (const Case& c : {Case{"full soil", 100, 60}, Case{"no water", 0, 10}}) {
        SCOPED_TRACE(c.name);
        OpenGarden(c.water, c.moisture, 60);
        // Drops the lines of opening the screen and of the case before, so the count below belongs
        // to this press.
        log.clear();
        Press(30);
        Release();
        Frames(80);
        EXPECT_EQ(Store::GetInt("water"), c.water);
        EXPECT_EQ(Logged("ERROR UPDATING WATER PLANT"), 0) << "nothing poured, nothing sent";
        // Leaves the screen so that the next case starts a new visit; a pump used in this visit
        // would stay locked.
        shell::MenuManager::ShowMenu("START");
        Frames(20);
    }
}

TEST_F(Pump, WithoutWaterOrEarthLevelsOnlyTheStateButtonsShow) {
    Store::SetInt("coins", 150);
    Store::SetInt("air_level", 1);
    Store::SetInt("fire_level", 1);
    // The last argument sets the water level to 0 while the earth level stays 1. One missing level
    // is enough to take away both the pump and the detail button.
    OpenGarden(10, 0, 60, 0);
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("waterButton"));
    EXPECT_FALSE(ui::ButtonManager::ButtonExists("flowerDetailButton"));
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("flowerMenuClose"));
    Store::SetString("flower_state", "SEED");
    // Changing the state in the Store does not touch buttons already on screen; hiding and showing
    // them builds the set for a seed.
    FlowerMenu::hideFlowerButtons();
    FlowerMenu::showFlowerButtons();
    EXPECT_TRUE(ui::ButtonManager::ButtonExists("discardSeedButton"));
    EXPECT_EQ(ui::ButtonManager::GetButtonText("plantParentSeed")->text(),
              "REPLANT\n" + Store::GetString("flower_name"));
}

// A seed costs 100 coins: with fewer the button says so and cannot be pressed; with the price it
// leads to the naming screen.
TEST_F(Pump, PlantSeedIsOfferedWhenThePlayerCanPayAndSaysThePriceWhenNot) {
    Store::SetInt("air_level", 1);
    Store::SetInt("fire_level", 1);
    // 99 and 100 stand on either side of the price, so the test fails if the comparison is off by
    // one coin.
    for (int coins : {10, 99, 100}) {
        SCOPED_TRACE(coins);
        Store::SetInt("coins", coins);
        OpenGarden(10, 0, 60);
        // OpenGarden has just written VEGETATIVE, so the state is changed after it and the buttons
        // are built again to offer planting.
        Store::SetString("flower_state", "UNPLANTED");
        FlowerMenu::hideFlowerButtons();
        FlowerMenu::showFlowerButtons();
        Frames(2);
        engine::UiButton* button = ui::ButtonManager::GetButton("plantNewSeed");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(ui::ButtonManager::GetButtonText("plantNewSeed")->text(), "PLANT SEED\n100 COINS");
        EXPECT_EQ(button->interactable(), coins >= 100);
        shell::MenuManager::ShowMenu("START");
        Frames(20);
    }
}

TEST_F(GardenWorld, TheScreensTexts) {
    Store::SetInt("fire_level", 3);
    Store::SetInt("fire", 1234567);
    EXPECT_EQ(garden::ElementCareMenu::LevelText(garden::kFireCare),
              std::string("Level 3<size=48>  FIRE</size>\n1,234,567") + garden::kIconRoom + "\n\n");
    // The two values fit a factor of 1 + value / 10: 15 gives x2.5, and 0 gives the normal speed
    // x1.
    EXPECT_EQ(garden::ElementCareMenu::SliderLabel(garden::kVoidCare, 15), "Time Speed\nx2.5");
    EXPECT_EQ(garden::ElementCareMenu::SliderLabel(garden::kVoidCare, 0), "Time Speed\nx1");
    EXPECT_EQ(garden::ElementCareMenu::SliderLabel(garden::kWindCare, 4), "Wind Speed:\n4");
    EXPECT_EQ(garden::ElementCareMenu::FlavorText(garden::kVoidCare), "");
    EXPECT_EQ(garden::ElementCareMenu::WisdomText(garden::kEarthCare),
              "<i>\"In dwelling, live close to the ground.\"</i>\n      -- Quillon");

    // The first argument is the breeze's level and the second the player's wind level. A breeze
    // within reach shows its price, one above it shows the level to unlock.
    EXPECT_EQ(garden::BeeMenu::BreezeText(3, 3), "Bountiful Breeze<size=18>\n10,000 WIND</size>");
    EXPECT_EQ(garden::BeeMenu::BreezeText(4, 3), "Breathtaking Breeze<size=18>\nUNLOCK WIND LVL 4</size>");
    EXPECT_EQ(garden::BeeMenu::BreezePrice(3), 10000) << "the summon sends the price";
    EXPECT_EQ(garden::BeeMenu::BeeCard(Json::Parse(R"({"name":"Bo","level":"2"})")),
              "<b>Level 2</b>\n<b><size=30>Bo</size></b>\n");
    // The traits come out with size first although the record names sweetness first, so the card
    // does not follow the record's order.
    EXPECT_EQ(garden::BeeMenu::BeeCard(
                  Json::Parse(R"({"name":"Bo","level":"2","traits":{"sweetness":3,"size":1}})")),
              "<b>Level 2</b>\n<b><size=30>Bo</size></b>\n  size +1\n  sweetness +3\n");

    const Json data = Json::Parse(
        R"({"size":12.5,"bushiness":7.9,"fruit_value":3.456,"fruit_size":1,"fruit_sweetness":0})");
    // 90061 seconds are one day, one hour, one minute and one second; the 30 more stay below the
    // next minute and are dropped. The size keeps its decimal while a bushiness of 7.9 is cut to
    // 7.
    EXPECT_EQ(garden::FlowerDetailMenu::DetailText("FLOWER", 90061 + 30, data),
              "State: FLOWER\n\nAge: 1d 1h 1m\nSize: 12.5\nBushiness: 7");
    // Less than a minute still shows as 0m, and members missing from the data read as 0.
    EXPECT_EQ(garden::FlowerDetailMenu::DetailText("SEED", 59, Json::Parse("{}")),
              "State: SEED\n\nAge: 0m\nSize: 0\nBushiness: 0");
    EXPECT_EQ(
        garden::FlowerHarvestMenu::FruitCard(data, "CHERRY"),
        "<size=48>CHERRY</size>\n<color=#FFD84A><size=40>★★★☆☆</size></color>\n\nSize\n1\n\nSweetness\n0");
    // Here the numbers are rounded, unlike the bushiness above: 36.708 becomes 37 and 2086.5
    // becomes 2,087 with a thousands separator.
    EXPECT_EQ(
        garden::FlowerHarvestMenu::FruitCard(
            Json::Parse(R"({"fruit_value":4.34,"fruit_size":36.708,"fruit_sweetness":2086.5})"), "CHERRY"),
        "<size=48>CHERRY</size>\n<color=#FFD84A><size=40>★★★★☆</size></"
        "color>\n\nSize\n37\n\nSweetness\n2,087")
        << "stars and whole numbers rather than decimals";

    EXPECT_EQ(garden::PlantSeedMenu::Utf16Length("ABCDEFGHIJKLMNO"), 15u);
    // The count is in UTF-16 units, not bytes: the ü takes two bytes in UTF-8 but one unit.
    EXPECT_EQ(garden::PlantSeedMenu::Utf16Length("Blüte"), 5u);
    EXPECT_EQ(garden::PlantSeedMenu::Utf16Length("\xF0\x9F\x8C\xB8"), 2u)
        << "a blossom emoji is a surrogate pair";

    // The colours are random, so many are drawn. Each must have an F among its characters 1 to 3,
    // which means at least one of these digits is at its maximum.
    for (int i = 0; i < 200; ++i) {
        const std::string colour = garden::FlowerGrowMenu::randomScaledColor();
        ASSERT_EQ(colour.size(), 5u);
        EXPECT_NE(colour.substr(1, 3).find('F'), std::string::npos) << colour;
    }
    const Json preview = garden::FlowerGrowMenu::PreviewRecord(2, 3, 10, true, Json::Object());
    EXPECT_EQ(preview["state"].AsString(), "FLOWER");
    EXPECT_EQ(preview["flower_data"]["veg_age"].AsNumber(), 72) << "a flowering preview is fully grown";
    EXPECT_EQ(preview["flower_data"]["flower_petal_count"].AsNumber(), 4);
}

TEST_F(GardenWorld, TheSliderScreensSaveOnceAValueChangedAndTheVoidScreenAlways) {
    Store::SetInt("fire_level", 3);
    shell::MenuManager::ShowMenu("FIRE");
    Frames(20);
    shell::MenuManager::ShowMenu("FLOWER");
    Frames(20);
    EXPECT_EQ(Logged("ERROR UPDATING SUNSHINE"), 0) << "an untouched fire screen sends nothing";
    // The void screen is opened and left without a change too, yet it sends its value, unlike the
    // fire screen before it.
    shell::MenuManager::ShowMenu("VOID");
    Frames(20);
    shell::MenuManager::ShowMenu("FLOWER");
    Frames(20);
    EXPECT_EQ(Logged("ERROR UPDATING TIME SPEED: No network connection"), 1);
    shell::MenuManager::ShowMenu("FIRE");
    Frames(20);
    // The value is set through the slider, so its change handler runs and marks the screen as
    // having something to save.
    ui::SliderManager::GetSlider("sunshineSlider")->SetValue(2);
    EXPECT_EQ(Store::GetInt("sunshine"), 2) << "the garden takes the change at once";
    shell::MenuManager::ShowMenu("FLOWER");
    Frames(20);
    EXPECT_EQ(Logged("ERROR UPDATING SUNSHINE: No network connection"), 1);
    EXPECT_EQ(Store::GetInt("sunshine"), 0) << "refused, the garden goes back to what the server keeps";
}
