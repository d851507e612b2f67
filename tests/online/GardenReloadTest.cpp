// The garden against a real elemora-server whose clock the test moves: a fresh guest's flower
// record reaches the store at login, and a game back from the background after hours brings the
// grown flower.
#include "ServerClockSession.h"

#include "engine/DeviceClock.h"
#include "engine/Json.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "garden/GardenManager.h"
#include "garden/PlantNode.h"
#include "menus/TitleScreen.h"
#include "online/LoginManager.h"
#include "online/ServerManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/HighScoreManager.h"
#include "shell/MenuManager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

using engine::Json;
using engine::Store;

namespace {

class GardenReload : public ServerClockSession {
protected:
    // What the planting screen will send: the answer is applied as every garden answer is.
    bool Post(const std::string& path, engine::HttpFields fields) {
        bool done = false;
        garden::GardenManager::instance->StartRoutine(online::ServerManager::ServerPostRequest(
            std::move(fields), path, [&](const std::string& text, const std::string& error) {
                EXPECT_EQ(error, "") << path;
                if (error.empty()) garden::GardenManager::SetFlowerVarsFromString(text);
                done = true;
            }));
        return game->RunUntil([&] { return done; });
    }
};

} // namespace

TEST_F(GardenReload, TheGameBackFromTheBackgroundBringsTheGrownFlower) {
    online::LoginManager::loginAsOnlineGuest();
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    for (const char* key :
         {"flower_state", "flower_data", "flower_dna", "soil_moisture", "earth_level", "powerups"})
        EXPECT_TRUE(Store::HasKey(key)) << key;
    EXPECT_EQ(Store::GetString("flower_state"), "UNPLANTED");
    EXPECT_EQ(Store::GetInt("air_boost_max"), 3);

    // a game brings the coins for a seed and the water that lets it grow
    puzzle::FinishedGame played = puzzle::GameOf(100000, 1, 0, 61.9);
    played.destroyed[0] = 60; // water, with enough cleared blocks for the server to believe it
    played.earned[0] = 400;
    puzzle::HighScoreManager::LogPoints(100000, 1, "DROP");
    puzzle::HighScoreManager::SubmitScores(played);
    ASSERT_TRUE(game->RunUntil([] { return Store::GetString(puzzle::HighScoreManager::queueKey).empty(); }));
    EXPECT_GE(Store::GetInt("water_level"), 1) << "the score answer's record reached the store";
    ASSERT_TRUE(Post("block_game_profiles/plant_seed", {{"plant_name", "Blossom"}, {"seed_type", "CHERRY"}}));
    ASSERT_EQ(Store::GetString("flower_state"), "SEED");

    menus::TitleScreen::tryStart();
    game->Frames(2);
    ASSERT_EQ(shell::MenuManager::GetCurrentMenu(), "START");
    // eight hours later, on the server and on the device
    SetServerClock(now + 8 * 3600);
    engine::DeviceClock::MoveOn(8 * 3600);
    game->ClearLog();
    engine::World::NotifyPause(true);
    engine::World::NotifyPause(false);
    ASSERT_TRUE(game->RunUntil([] { return Store::GetString("flower_state") != "SEED"; }));
    EXPECT_FALSE(game->Logged("ERROR RELOADING FLOWER"));
    const Json data = Json::Parse(Store::GetString("flower_data"));
    EXPECT_GT(data["veg_age"].AsNumber(), 0) << Store::GetString("flower_data");
    EXPECT_EQ(Store::GetString("flower_name"), "Blossom");
    ASSERT_NE(garden::PlantNode::State(), nullptr);
    EXPECT_GT(garden::PlantNode::State()->measures.totalStemHeight, 0) << "the grown plant is drawn";
    EXPECT_TRUE(garden::GardenManager::GetFlower()->IsShown());
}
