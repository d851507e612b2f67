// The garden screens played against a real elemora-server whose clock the test moves: a guest
// plants a seed from the flower screen, waters it with the pump, sets the sun and the wind, calls a
// bee to the flowering plant, sells the ripe fruit and finds the same plant after a restart.
#include "ServerClockSession.h"

#include "economy/FloatingTextManager.h"
#include "engine/DeviceClock.h"
#include "engine/Json.h"
#include "engine/Store.h"
#include "engine/UiButton.h"
#include "engine/UiSlider.h"
#include "engine/UiText.h"
#include "garden/FlowerMenu.h"
#include "garden/GardenManager.h"
#include "menus/TitleScreen.h"
#include "online/LoginManager.h"
#include "puzzle/HighScoreManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/SliderManager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

using engine::Json;
using engine::Store;
using shell::MenuManager;

namespace {

// The garden's view holds no point of the well: its messages stand on the menus' message line.
bool MenuLineShows(std::string_view message) {
    const engine::UiText* line = economy::FloatingTextManager::MenuText();
    return line && line->gameObject().activeSelf() && line->text() == message;
}

class GardenScreens : public ServerClockSession {
protected:
    // Garden hours pass on the server; the game learns of them from the flower screen's reload.
    void PassHours(double hours) {
        now += static_cast<long>(hours * 3600);
        SetServerClock(now);
        game->ClearLog();
        garden::GardenManager::reloadFlowerFromServer();
        ASSERT_TRUE(game->RunUntil([&] { return game->CountLogged("SERVER TIME") > 0; }));
        game->Frames(1);
    }
    void Show(const std::string& menu) {
        MenuManager::ShowMenu(menu);
        game->Frames(20); // the drawers slide in
        ASSERT_EQ(MenuManager::GetCurrentMenu(), menu);
    }
    // One visit's watering: the pump held for `frames`, then the answer.
    int Water(int frames) {
        Show("FLOWER");
        const int moisture = Store::GetInt("soil_moisture"), water = Store::GetInt("water");
        game->ClearLog();
        EXPECT_TRUE(game->Hold("waterButton", frames));
        EXPECT_TRUE(game->RunUntil([&] { return Store::GetInt("soil_moisture") != moisture; }));
        game->Frames(70); // the drops still falling land
        const int poured = Store::GetInt("soil_moisture") - moisture;
        EXPECT_EQ(water - Store::GetInt("water"), poured) << "the water spent is the water the soil took";
        EXPECT_EQ(game->CountLogged("SERVER TIME"), 1) << "one request for the whole hold";
        return poured;
    }
    void Slide(const std::string& menu, const std::string& slider, int value) {
        Show(menu);
        engine::UiSlider* control = ui::SliderManager::GetSlider(slider);
        ASSERT_NE(control, nullptr) << slider;
        control->SetValue(static_cast<float>(value));
        game->ClearLog();
        Show("FLOWER"); // leaving the screen saves
        ASSERT_TRUE(game->RunUntil([&] { return game->CountLogged("SERVER TIME") > 0; }));
        EXPECT_TRUE(MenuLineShows("Saved")) << "the arrival is told on the flower screen";
        game->Frames(2);
    }
};

} // namespace

TEST_F(GardenScreens, APlantFromSeedToSoldFruitAndBackAfterARestart) {
    online::LoginManager::loginAsOnlineGuest();
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    // A game worth a seed's coins and the elements that open the garden's tools and a breeze.
    puzzle::FinishedGame played = puzzle::GameOf(100000, 1, 0, 61.9);
    played.destroyed = {60, 20, 60, 30, 0}; // water, earth, air, fire, void
    played.earned = {400, 150, 1200, 400, 0};
    puzzle::HighScoreManager::LogPoints(100000, 1, "DROP");
    puzzle::HighScoreManager::SubmitScores(played);
    ASSERT_TRUE(game->RunUntil([] { return Store::GetString(puzzle::HighScoreManager::queueKey).empty(); }));
    ASSERT_GE(Store::GetInt("water_level"), 1);
    ASSERT_GE(Store::GetInt("air_level"), 1);
    ASSERT_GE(Store::GetInt("coins"), 100);

    menus::TitleScreen::tryStart();
    game->Frames(20);
    ASSERT_EQ(MenuManager::GetCurrentMenu(), "START");
    ASSERT_TRUE(game->Click("FlowerStartButton")) << "the flower area of the start menu leads to the garden";
    game->Frames(20);
    ASSERT_EQ(MenuManager::GetCurrentMenu(), "FLOWER");

    // Planting: the name typed, Return, YES; the seed costs 100 coins.
    const int coins = Store::GetInt("coins");
    ASSERT_TRUE(game->Click("plantNewSeed"));
    game->Frames(5);
    ASSERT_EQ(MenuManager::GetCurrentMenu(), "PLANT_SEED");
    ASSERT_TRUE(game->Type("plantNameField", "Blossom"));
    game->PressKey("Return");
    game->Frames(5);
    ASSERT_TRUE(game->Click("plantNameYesButton"));
    ASSERT_TRUE(game->RunUntil([] { return Store::GetString("flower_state") == "SEED"; }));
    EXPECT_EQ(Store::GetInt("coins"), coins - 100);
    EXPECT_EQ(Store::GetString("flower_name"), "Blossom");
    game->Frames(5);
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "START");

    PassHours(0.2);
    ASSERT_EQ(Store::GetString("flower_state"), "VEGETATIVE");
    EXPECT_GT(Water(120), 0);

    Slide("FIRE", "sunshineSlider", Store::GetInt("fire_level"));
    Slide("AIR", "windSpeedSlider", 1);
    const int sunshine = Store::GetInt("fire_level");
    PassHours(0.01);
    EXPECT_EQ(Store::GetInt("sunshine"), sunshine) << "the server keeps the sunshine";
    EXPECT_EQ(Store::GetInt("wind_speed"), 1) << "the server keeps the wind";

    for (int step = 0; step < 12 && Store::GetString("flower_state") != "FLOWER"; ++step) {
        Water(600);
        PassHours(2);
    }
    ASSERT_EQ(Store::GetString("flower_state"), "FLOWER");

    // A breeze brings a bee; welcomed, it pollinates.
    Show("FLOWER");
    ASSERT_TRUE(game->Click("beeButton"));
    game->Frames(20);
    ASSERT_EQ(MenuManager::GetCurrentMenu(), "BEE");
    const int air = Store::GetInt("air");
    ASSERT_TRUE(game->Click("badBreezeButton"));
    game->Frames(5);
    ASSERT_TRUE(game->Click("beeConfirmButton"));
    ASSERT_TRUE(game->RunUntilLog("BEE: "));
    EXPECT_TRUE(MenuLineShows("Breeze Summoned")) << "the arrival is told on the bee screen";
    EXPECT_EQ(Store::GetInt("air"), air - 100) << "the breeze's price";
    game->Frames(5);
    ASSERT_TRUE(game->Click("pollinateConfirmButton"));
    ASSERT_TRUE(game->RunUntil([] { return Store::GetString("flower_state") == "FRUIT"; }));
    game->Frames(5);
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "FLOWER");

    for (int step = 0; step < 16 && Store::GetString("flower_state") != "MATURE"; ++step) {
        Water(600);
        PassHours(2);
    }
    ASSERT_EQ(Store::GetString("flower_state"), "MATURE");

    Show("FLOWER");
    const int gems = Store::GetInt("gems");
    const int rating = garden::GardenManager::GetFlower()->GetFruitRating();
    ASSERT_TRUE(game->Click("harvestFruit"));
    game->Frames(5);
    ASSERT_EQ(MenuManager::GetCurrentMenu(), "HARVEST");
    ASSERT_TRUE(game->Click("harvestMenuSellFruit"));
    ASSERT_TRUE(game->RunUntil([] { return Store::GetString("flower_state") == "SEED"; }));
    EXPECT_GE(rating, 1);
    EXPECT_EQ(Store::GetInt("gems"), gems + rating) << "the fruit sold for its stars in gems";
    game->Frames(5);
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "FLOWER");

    const std::string data = Store::GetString("flower_data");
    game->Restart();
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    game->Frames(5);
    EXPECT_EQ(Store::GetString("flower_state"), "SEED");
    EXPECT_EQ(Store::GetString("flower_name"), "Blossom");
}

TEST_F(GardenScreens, RefusalsLeaveTheAmountsAsTheServerHasThemAndSayWhy) {
    online::LoginManager::loginAsOnlineGuest();
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    menus::TitleScreen::tryStart();
    game->Frames(20);
    // The store says a plant grows and there is water, the server knows better.
    Store::SetInt("water_level", 1);
    Store::SetInt("earth_level", 1);
    Store::SetInt("max_soil_moisture", 60);
    Store::SetString("flower_state", "VEGETATIVE");
    Store::SetInt("water", 30);
    Show("FLOWER");
    game->ClearLog();
    ASSERT_TRUE(game->Hold("waterButton", 30));
    ASSERT_TRUE(game->RunUntilLog("ERROR UPDATING WATER PLANT: "));
    game->Frames(70);
    EXPECT_EQ(Store::GetInt("water"), 30) << "the water poured is the player's again";
    EXPECT_EQ(Store::GetInt("soil_moisture"), 0);

    Store::SetString("flower_state", "MATURE");
    Show("HARVEST");
    game->ClearLog();
    ASSERT_TRUE(game->Click("harvestMenuSellFruit"));
    ASSERT_TRUE(game->RunUntilLog("ERROR SELLING FRUIT: "));
    game->Frames(2);
    EXPECT_EQ(MenuManager::GetCurrentMenu(), "HARVEST");
    const engine::UiButton* sell = ui::ButtonManager::GetButton("harvestMenuSellFruit");
    ASSERT_NE(sell, nullptr);
    EXPECT_TRUE(sell->interactable()) << "the sale can be tried again";
    game->ClearLog();
    ASSERT_TRUE(game->Click("harvestMenuSellFruit"));
    EXPECT_TRUE(game->RunUntilLog("ERROR SELLING FRUIT: ")) << "a second press sends the sale again";
}
