// Money through a faulty network: a real elemora-server behind the shared fault proxy, the game
// pointed at the proxy. Whatever becomes of an answer (passed, cut after the server applied the
// request, dropped before it, cut short), the server, the local store and the screen hold the same
// amounts afterwards, and the server changed them once.
#include "FaultProxy.h"
#include "GameSession.h"
#include "ServerProcess.h"

#include "economy/BoostMenu.h"
#include "economy/CurrencyManager.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Store.h"
#include "engine/UiSlider.h"
#include "engine/UiText.h"
#include "garden/FlowerMenu.h"
#include "garden/GardenManager.h"
#include "online/LoginManager.h"
#include "online/ServerManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameOverManager.h"
#include "puzzle/HighScoreManager.h"
#include "puzzle/ScoreText.h"
#include "server/profile/Profile.h"
#include "server/storage/Database.h"
#include "shell/MenuManager.h"
#include "themes/AudioManager.h"
#include "ui/ButtonManager.h"
#include "ui/SliderManager.h"
#include "ui/TextManager.h"

#include <gtest/gtest.h>

namespace {

using engine::Store;
using shell::MenuManager;
using testsupport::Fault;

struct Truth {
    std::int64_t coins = -1, water = -1;
    double soil = -1;
    std::string powerups;
};

class LostAnswers : public testing::Test {
protected:
    void SetUp() override {
        if (!ServerProcess::HaveRealServer()) GTEST_SKIP() << "elemora-server is not part of this build";
        server = std::make_unique<ServerProcess>();
        ASSERT_TRUE(server->StartRealServer()) << "the server did not start";
        proxy = std::make_unique<testsupport::FaultProxy>(server->Port());
        game = std::make_unique<GameSession>(
            GameSession::Setup{server->Folder() + "/store.db", proxy->Address()});
        game->Start();
    }
    void TearDown() override {
        if (game) game->Stop();
    }

    std::unique_ptr<server::Database> database() {
        return server::OpenDatabase("sqlite:" + server->Folder() + "/server.db", 1);
    }
    // A signed-in player with coins, water, the levels that open the garden's tools and a seed.
    void SignInWithASeed() {
        const std::string name = "pump_player", password = "long enough pass 1";
        auto created = engine::Http::Post("http://" + server->Address() + "/api/v2/users",
                                          {{"user[name]", name},
                                           {"user[email]", name + "@example.org"},
                                           {"user[password]", password},
                                           {"user[password_confirmation]", password},
                                           {"method", "CREATE_ACCOUNT"}});
        ASSERT_TRUE(game->RunUntil([&] { return created->IsDone(); }));
        ASSERT_EQ(created->Error(), "") << created->Body();
        database()->transact([&](server::Transaction& tx) {
            auto profile = server::LoadProfile(tx, userId(tx), true);
            ASSERT_TRUE(profile);
            profile->coins = 300;
            profile->water = 500;
            profile->waterTotal = profile->earthTotal = profile->airTotal = profile->fireTotal = 2000;
            profile->voidTotal = 400;
            server::SaveProfile(tx, *profile);
        });
        online::LoginManager::checkLogin(name, password);
        ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
        auto planted = engine::Http::Post(
            "http://" + server->Address() + "/api/v2/block_game_profiles/plant_seed",
            {{"plant_name", "Pump"}, {"seed_type", "CHERRY"}}, online::ServerManager::AuthorizationHeaders());
        ASSERT_TRUE(game->RunUntil([&] { return planted->IsDone(); }));
        ASSERT_EQ(planted->Error(), "") << planted->Body();
        game->ClearLog();
        garden::GardenManager::reloadFlowerFromServer();
        ASSERT_TRUE(game->RunUntilLog("SERVER TIME"));
        game->Frames(2);
        ASSERT_EQ(Store::GetString("flower_state"), "SEED");
        ASSERT_GE(Store::GetInt("water_level"), 1);
    }
    static std::int64_t userId(server::Transaction& tx) {
        auto user = tx.queryOne("SELECT id FROM users WHERE name = $1", {std::string("pump_player")});
        return user ? user->int64(0) : 0;
    }
    // The server's water (and, when given, the soil's moisture), and the game told of it.
    void SetServerWater(std::int64_t water, double soil = -1) {
        database()->transact([&](server::Transaction& tx) {
            auto profile = server::LoadProfile(tx, userId(tx), true);
            ASSERT_TRUE(profile);
            profile->water = water;
            if (soil >= 0) profile->garden.soilMoisture = soil;
            server::SaveProfile(tx, *profile);
        });
        game->ClearLog();
        garden::GardenManager::reloadFlowerFromServer();
        ASSERT_TRUE(game->RunUntilLog("SERVER TIME"));
        game->Frames(2);
        ASSERT_EQ(Store::GetInt("water"), water);
    }
    // Runs frames until the server answered `count` more requests to `path`, then lets the drops
    // still falling land.
    void RunUntilAnswered(const std::string& path, int count) {
        const int seen = proxy->Answered(path);
        ASSERT_TRUE(game->RunUntil([&] { return proxy->Answered(path) >= seen + count; }));
        game->Frames(90);
    }
    void ExpectStoreAndScreenAsTheServer() {
        const Truth truth = serverTruth();
        EXPECT_EQ(Store::GetInt("water"), truth.water);
        EXPECT_EQ(Store::GetInt("coins"), truth.coins);
        // the soil dries a little as the server's clock runs on
        EXPECT_NEAR(Store::GetInt("soil_moisture"), truth.soil, 1.0);
        if (ui::ButtonManager::GetButtonText("waterCurrencyButton")) {
            EXPECT_EQ(label("waterCurrencyButton").rfind(puzzle::FormatAmount(truth.water), 0), 0u)
                << label("waterCurrencyButton");
        }
    }
    Truth serverTruth() {
        Truth truth;
        database()->read([&](server::Transaction& tx) {
            auto profile = server::LoadProfile(tx, userId(tx), false);
            if (!profile) return;
            truth.coins = profile->coins;
            truth.water = profile->water;
            truth.soil = profile->garden.soilMoisture;
            truth.powerups = profile->powerups.air > 0 ? std::to_string(profile->powerups.air) : "0";
        });
        return truth;
    }
    static std::string label(const std::string& button) {
        engine::UiText* text = ui::ButtonManager::GetButtonText(button);
        return text ? text->text() : "(none)";
    }
    static std::string text(const std::string& key) {
        engine::UiText* shown = ui::TextManager::GetText(key);
        return shown ? shown->text() : "(none)";
    }
    void Show(const std::string& menu) {
        MenuManager::ShowMenu(menu);
        game->Frames(20);
        ASSERT_EQ(MenuManager::GetCurrentMenu(), menu);
    }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<testsupport::FaultProxy> proxy;
    std::unique_ptr<GameSession> game;
};

struct Case {
    Fault fault;
    int requestsAtTheServer; // water_plant posts the server answered
};
const std::vector<Case> kCases = {
    {Fault::Pass, 1},
    {Fault::CutAnswer, 2},    // applied, answer lost, asked again: the stored answer
    {Fault::Drop, 1},         // never arrived, asked again: applied then
    {Fault::TruncateBody, 2}, // applied, half an answer, asked again
};

TEST_F(LostAnswers, WateringChangesTheWaterOnceAndServerStoreAndScreenAgree) {
    SignInWithASeed();
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        const Truth before = serverTruth();
        ASSERT_EQ(Store::GetInt("water"), before.water);
        proxy->Add({"water_plant", c.fault});
        const int asked = proxy->Answered("water_plant");
        Show("FLOWER");
        game->ClearLog();
        ASSERT_TRUE(game->Hold("waterButton", 40));
        ASSERT_TRUE(game->RunUntil(
            [&] { return game->CountLogged("SERVER TIME") >= (c.fault == Fault::Pass ? 1 : 2); }));
        game->Frames(90); // the drops still falling land
        EXPECT_EQ(proxy->Answered("water_plant") - asked, c.requestsAtTheServer);
        const Truth after = serverTruth();
        const std::int64_t spent = before.water - after.water;
        EXPECT_GT(spent, 0);
        EXPECT_NEAR(after.soil - before.soil, static_cast<double>(spent), 0.5)
            << "the soil took what was spent";
        EXPECT_EQ(Store::GetInt("water"), after.water) << "the store knows what the server did";
        EXPECT_NEAR(Store::GetInt("soil_moisture"), after.soil, 1.0);
        EXPECT_EQ(label("waterCurrencyButton").rfind(puzzle::FormatAmount(after.water), 0), 0u)
            << label("waterCurrencyButton");
        EXPECT_FALSE(game->Logged("ERROR UPDATING WATER PLANT: "));
        Show("START");
    }
}

TEST_F(LostAnswers, ABoostWhoseAnswerWasLostIsPaidOnceAndTheNextPurchaseIsPricedRight) {
    SignInWithASeed();
    for (Fault fault : {Fault::CutAnswer, Fault::TruncateBody}) {
        SCOPED_TRACE(static_cast<int>(fault));
        const Truth before = serverTruth();
        proxy->Add({"purchase_boost", fault});
        Show("BOOSTS");
        economy::BoostMenu::boostAirUp();
        economy::BoostMenu::purchaseBoost();
        ASSERT_TRUE(game->RunUntil([] { return text("purchaseConfirmText") == "Boosted!"; }))
            << text("purchaseConfirmText");
        EXPECT_EQ(proxy->Answered("purchase_boost"), fault == Fault::CutAnswer ? 2 : 4);
        const Truth after = serverTruth();
        EXPECT_EQ(before.coins - after.coins, 10) << "paid once";
        EXPECT_EQ(Store::GetInt("coins"), after.coins);
        EXPECT_FALSE(game->Logged("ERROR PURCHASING BOOST: "));
        Show("START");
        EXPECT_EQ(text("coinText"), puzzle::FormatAmount(after.coins)) << "the start menu's coins";
    }
    EXPECT_EQ(serverTruth().powerups, "2");
}

// The answer is lost twice, the second time to the same key: the game cannot know what the server
// did, and asks for the flower, whose answer tells it.
TEST_F(LostAnswers, AWateringWhoseAnswerIsLostTwiceIsSettledByTheFlowersReload) {
    SignInWithASeed();
    const Truth before = serverTruth();
    proxy->Add({"water_plant", Fault::CutAnswer});
    proxy->Add({"water_plant", Fault::CutAnswer});
    Show("FLOWER");
    const int reloads = proxy->Answered("update_flower");
    ASSERT_TRUE(game->Hold("waterButton", 40));
    RunUntilAnswered("water_plant", 2);
    ASSERT_TRUE(game->RunUntil([&] { return proxy->Answered("update_flower") > reloads; }));
    game->Frames(10);
    const Truth after = serverTruth();
    EXPECT_GT(before.water - after.water, 0) << "the server applied it once";
    EXPECT_NEAR(after.soil - before.soil, static_cast<double>(before.water - after.water), 0.5);
    ExpectStoreAndScreenAsTheServer();
}

// Another answer (a reload here; a care setting's save or a late score answer alike) arrives while
// the pump is held: it tells the server's water, which does not count the pour yet. The pump goes
// on pouring only what the player has left, and the report is accepted.
TEST_F(LostAnswers, AnAnswerArrivingWhileThePumpIsHeldLeavesThePourSpent) {
    SignInWithASeed();
    struct Trigger {
        std::string path;              // the request whose answer comes mid-hold
        std::function<void()> request; // makes it, its answer then held by the proxy
    };
    const std::vector<Trigger> triggers = {
        {"update_flower", [] { garden::GardenManager::reloadFlowerFromServer(); }},
        {"update_elements",
         [&] {
             // the sunshine set on its screen is saved as the player comes back to the flower
             Show("FIRE");
             engine::UiSlider* sun = ui::SliderManager::GetSlider("sunshineSlider");
             ASSERT_NE(sun, nullptr);
             sun->SetValue(sun->value() > 0 ? 0.f : 1.f);
             Show("FLOWER");
         }},
    };
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.path);
        SetServerWater(20, 0);
        const Truth before = serverTruth();
        Show("FLOWER");
        proxy->Add({trigger.path, Fault::HoldAnswer});
        trigger.request();
        ASSERT_TRUE(game->RunUntil([&] { return proxy->HeldCount() == 1; }));
        ASSERT_TRUE(game->PointerDown("waterButton"));
        game->Frames(garden::FlowerMenu::kFramesPerWaterUnit * 10);
        ASSERT_GT(garden::FlowerMenu::SpentCount(), 5);
        proxy->Release();
        ASSERT_TRUE(game->RunUntil([&] { return proxy->HeldCount() == 0; }));
        game->Frames(3);
        ASSERT_LT(garden::FlowerMenu::SpentCount(), 20) << "the answer arrived mid-hold";
        EXPECT_EQ(Store::GetInt("water"), 20 - garden::FlowerMenu::SpentCount())
            << "the answer did not refill the pump";
        // Held on, the pump stops when the water is spent and reports it.
        RunUntilAnswered("water_plant", 1);
        game->PointerUp();
        game->Frames(5);
        EXPECT_FALSE(game->Logged("ERROR UPDATING WATER PLANT: "));
        const Truth after = serverTruth();
        EXPECT_EQ(after.water, 0);
        EXPECT_NEAR(after.soil - before.soil, 20.0, 0.5);
        ExpectStoreAndScreenAsTheServer();
        Show("START");
    }
}

// Leaving the garden while the pump is held ends the hold as a release does.
TEST_F(LostAnswers, LeavingTheGardenWhileThePumpIsHeldReportsThePourAndFadesTheSound) {
    SignInWithASeed();
    const std::vector<std::function<void()>> ways = {
        [&] { game->PressKey("Escape"); },
        [&] { MenuManager::ShowMenu("START"); }, // MAIN MENU pressed by a second finger
    };
    for (std::size_t way = 0; way < ways.size(); ++way) {
        SCOPED_TRACE(way);
        const Truth before = serverTruth();
        Show("FLOWER");
        ASSERT_TRUE(game->PointerDown("waterButton"));
        game->Frames(garden::FlowerMenu::kFramesPerWaterUnit * 8);
        ASSERT_TRUE(themes::AudioManager::waterLoopSource &&
                    themes::AudioManager::waterLoopSource->IsPlaying());
        ways[way]();
        game->Frames(5);
        EXPECT_NE(MenuManager::GetCurrentMenu(), "FLOWER");
        EXPECT_TRUE(themes::AudioManager::waterLoopIsFading ||
                    !themes::AudioManager::waterLoopSource->IsPlaying());
        RunUntilAnswered("water_plant", 1);
        game->PointerUp();
        game->Frames(70);
        EXPECT_FALSE(themes::AudioManager::waterLoopSource->IsPlaying()) << "faded out";
        const Truth after = serverTruth();
        EXPECT_GT(before.water - after.water, 0) << "reported";
        EXPECT_NEAR(after.soil - before.soil, static_cast<double>(before.water - after.water), 0.5);
        ExpectStoreAndScreenAsTheServer();
        Show("START");
    }
}

// The answer to a game's submission comes late, after a watering's answer: it is older news and
// changes nothing, and the next game's count does not bring its amounts back either.
TEST_F(LostAnswers, ALateScoreAnswerIsNotAppliedOverNewerSpendingNorAgainAtTheNextCount) {
    SignInWithASeed();
    proxy->Add({"block_game_records", Fault::HoldAnswer});
    puzzle::FinishedGame played = puzzle::GameOf(3000, 1, 0, 61.9);
    played.destroyed = {30, 0, 0, 0, 0};
    played.earned = {30, 0, 0, 0, 0};
    puzzle::HighScoreManager::LogPoints(3000, 1, "DROP");
    puzzle::HighScoreManager::SubmitScores(played);
    ASSERT_TRUE(game->RunUntil([&] { return proxy->HeldCount() == 1; }));
    Show("FLOWER");
    ASSERT_TRUE(game->Hold("waterButton", 40));
    RunUntilAnswered("water_plant", 1);
    ExpectStoreAndScreenAsTheServer();
    proxy->Release();
    ASSERT_TRUE(game->RunUntil([] { return Store::GetString(puzzle::HighScoreManager::queueKey).empty(); }));
    game->Frames(5);
    ExpectStoreAndScreenAsTheServer();
    Show("START");

    // The next game, counted to its end.
    puzzle::GameProgress& progress = puzzle::GameManager::Progress();
    progress.score = 1000;
    progress.speed = 1;
    progress.earned = {};
    progress.destroyed = {};
    progress.earned[static_cast<std::size_t>(puzzle::Element::Water)] = 4;
    progress.destroyed = progress.earned;
    puzzle::HighScoreManager::LogPoints(1000, 1, "DROP");
    puzzle::GameOverManager::DoGameOver(puzzle::GameManager::Session().Finished());
    ASSERT_TRUE(game->RunUntil([] { return economy::CurrencyManager::IsWaitingToGenerateCurrency(); }));
    game->Frames(61); // a tap counts once the results have stood a moment
    game->PressKey("Return");
    game->PressKey("Return");
    ASSERT_TRUE(game->RunUntil([] {
        return !economy::CurrencyManager::IsGeneratingCurrency() &&
               !economy::CurrencyManager::instance->isTransferringElements &&
               Store::GetString(puzzle::HighScoreManager::queueKey).empty();
    }));
    game->Frames(30);
    ExpectStoreAndScreenAsTheServer();
}

} // namespace
