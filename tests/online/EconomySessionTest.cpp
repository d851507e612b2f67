// The economy against a real elemora-server: a player given coins through the server's storage
// buys boosts, the server charges them and the next game's elements are multiplied on both sides;
// a game stopped during its conversion keeps its winnings for the next one.
#include "GameSession.h"
#include "ServerProcess.h"

#include "economy/BoostMenu.h"
#include "economy/CurrencyManager.h"
#include "economy/FloatingTextManager.h"
#include "engine/Http.h"
#include "engine/Store.h"
#include "engine/UiText.h"
#include "online/LoginManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameOverManager.h"
#include "puzzle/HighScoreManager.h"
#include "server/profile/Profile.h"
#include "server/storage/Database.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/TextManager.h"

#include <gtest/gtest.h>

namespace {

using economy::BoostMenu;
using economy::CurrencyManager;
using engine::Store;
using puzzle::Element;

// Starts a real server process and a game connected to it, plays through purchases and finished
// games by calling the menus directly, and compares the amounts the game keeps in its store with
// those in the server's own database. Control passes through frames: a test triggers something,
// lets the game run until a condition holds, then reads the results. The server must be running
// before the game is built, since the game needs its address and keeps its store in the server's
// folder. Accounts and coins are prepared on the server before login, because login brings the
// profile's amounts into the store.
class EconomySession : public testing::Test {
protected:
    void SetUp() override {
        if (!ServerProcess::HaveRealServer()) GTEST_SKIP() << "elemora-server is not part of this build";
        server = std::make_unique<ServerProcess>();
        ASSERT_TRUE(server->StartRealServer()) << "the server did not start";
        game = std::make_unique<GameSession>(
            GameSession::Setup{server->Folder() + "/store.db", server->Address()});
        game->Start();
    }
    // Runs even when SetUp skipped or failed part way, so the game may not exist yet. Stopping it
    // here happens while the server is still alive, because the members are destroyed after this.
    void TearDown() override {
        if (game) game->Stop();
    }

    // The server's own storage, as its operator would reach it.
    std::unique_ptr<server::Database> database() {
        // Each call opens its own connection, which closes at the end of the statement that uses
        // it.
        return server::OpenDatabase("sqlite:" + server->Folder() + "/server.db", 1);
    }
    void setCoins(const std::string& name, int coins) {
        // The assertions inside leave the lambda, not the test: a missing user marks the test
        // failed and the balance stays unchanged.
        database()->transact([&](server::Transaction& tx) {
            const auto user = tx.queryOne("SELECT id FROM users WHERE name = $1", {name});
            ASSERT_TRUE(user);
            auto profile = server::LoadProfile(tx, user->int64(0), true, false);
            ASSERT_TRUE(profile);
            profile->coins = coins;
            server::SaveProfile(tx, *profile, false);
        });
    }
    std::int64_t serverCoins(const std::string& name) {
        // Stays -1 when the user or the profile is missing, so an absent account can't pass for an
        // empty balance.
        std::int64_t coins = -1;
        database()->read([&](server::Transaction& tx) {
            const auto user = tx.queryOne("SELECT id FROM users WHERE name = $1", {name});
            if (auto profile = user ? server::LoadProfile(tx, user->int64(0), false, false) : std::nullopt)
                coins = profile->coins;
        });
        return coins;
    }
    void createAccount(const std::string& name, const std::string& password) {
        auto created = engine::Http::Post("http://" + server->Address() + "/api/v2/users",
                                          {{"user[name]", name},
                                           {"user[email]", name + "@example.org"},
                                           {"user[password]", password},
                                           {"user[password_confirmation]", password},
                                           {"method", "CREATE_ACCOUNT"}});
        // The request finishes while the game runs its frames, so waiting means driving the game
        // rather than blocking.
        ASSERT_TRUE(game->RunUntil([&] { return created->IsDone(); }));
        ASSERT_EQ(created->Error(), "") << created->Body();
    }
    // A game ends as the well ends it, with these points and element units earned.
    void endGame(int score, int air, int fire) {
        puzzle::GameProgress& progress = puzzle::GameManager::Progress();
        progress.score = score;
        progress.speed = 1;
        // The arrays are indexed by element, hence the cast. Elements not set here keep what the
        // progress already held.
        progress.earned[static_cast<std::size_t>(Element::Air)] = air;
        progress.earned[static_cast<std::size_t>(Element::Fire)] = fire;
        // As many blocks cleared as units earned: a record the server finds plausible.
        progress.destroyed = progress.earned;
        puzzle::HighScoreManager::LogPoints(score, 1, "DROP");
        // The progress has to be complete before this call, which turns it into results and
        // winnings.
        puzzle::GameOverManager::DoGameOver(puzzle::GameManager::Session().Finished());
    }
    bool runUntilLaidOut() {
        // At this point the winnings are in the stored_ amounts but not yet converted, so a test
        // can read them before any tap.
        return game->RunUntil([] { return CurrencyManager::IsWaitingToGenerateCurrency(); });
    }
    static std::string price() {
        engine::UiText* text = ui::TextManager::GetText("purchaseConfirmText");
        // A missing text gives a readable placeholder, so a comparison fails with a message
        // instead of a crash.
        return text ? text->text() : "(none)";
    }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<GameSession> game;
};

TEST_F(EconomySession, ABoughtBoostIsChargedByTheServerAndMultipliesTheNextGamesElements) {
    createAccount("ember_buyer", "long enough pass 1");
    setCoins("ember_buyer", 100);
    online::LoginManager::checkLogin("ember_buyer", "long enough pass 1");
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    EXPECT_EQ(Store::GetInt("coins"), 100) << "the profile's amounts at login";
    EXPECT_EQ(Store::GetInt("air_boost_max"), 3);

    shell::MenuManager::ShowMenu("BOOSTS");
    ASSERT_TRUE(BoostMenu::isShowing());
    BoostMenu::boostAirUp();
    BoostMenu::boostAirUp();
    BoostMenu::boostFireUp();
    // Two air levels and one fire level at 10 coins each.
    EXPECT_EQ(price(), "30 COINS\n\n");
    BoostMenu::boostAirDown();
    EXPECT_EQ(price(), "20 COINS\n\n");
    // One air level is left, and each level adds a half: the same 0.5 that the store holds after
    // the purchase.
    EXPECT_EQ(ui::TextManager::GetText("airCountGame")->text(), "+ 50%");
    BoostMenu::purchaseBoost();
    ASSERT_TRUE(game->RunUntil([] { return price() == "Boosted!"; })) << price();
    EXPECT_FALSE(game->Logged("ERROR PURCHASING BOOST: "));
    EXPECT_EQ(Store::GetInt("coins"), 80);
    // Read from the database, so the 80 can't be the game's own subtraction of 20 from 100.
    EXPECT_EQ(serverCoins("ember_buyer"), 80) << "the server charged it";
    EXPECT_EQ(Store::GetString("air_boost"), "0.5");
    EXPECT_EQ(Store::GetString("fire_boost"), "0.5");
    EXPECT_EQ(Store::GetString("water_boost"), "0");

    // A second purchase is priced from the levels now owned.
    BoostMenu::boostWaterUp();
    // One new water level costs 10. Counting the air and fire levels already paid for would give
    // 30.
    EXPECT_EQ(price(), "10 COINS\n\n");
    // Leaves without buying, so the water level plays no part in the game that follows.
    shell::MenuManager::ShowMenu("START");

    endGame(1200, 7, 4);
    ASSERT_TRUE(runUntilLaidOut());
    EXPECT_EQ(Store::GetInt("stored_air"), 10) << "floor(7 x 1.5)";
    // Fire divides evenly, 4 x 1.5 = 6, while air's 10.5 shows that the fraction is dropped.
    EXPECT_EQ(Store::GetInt("stored_fire"), 6);
    // 1200 points give one coin and the remaining 200 give nothing.
    EXPECT_EQ(Store::GetInt("stored_coins_score"), 1);
    // Taps release, hurry and transfer; the server's amounts replace the local ones at the end.
    game->Frames(61); // a tap counts once the results have stood a moment
    game->PressKey("Return");
    game->PressKey("Return");
    // Both flags must be clear: the amounts are final once the generating and the transfer are
    // over.
    ASSERT_TRUE(game->RunUntil([] {
        return !CurrencyManager::IsGeneratingCurrency() && !CurrencyManager::instance->isTransferringElements;
    }));
    // Without the boost on the server's side this would fall back to the 7 units earned.
    EXPECT_EQ(Store::GetInt("air"), 10) << "the server multiplied the same way";
    EXPECT_EQ(Store::GetInt("fire"), 6);
    // The 80 left after the purchase plus the one coin from the score.
    EXPECT_EQ(Store::GetInt("coins"), 81);
    // Emptied once transferred, or the next game would add the same winnings again.
    EXPECT_EQ(Store::GetInt("stored_air"), 0);
    game->Frames(61);
    game->PressKey("Return");
    EXPECT_EQ(shell::MenuManager::GetCurrentMenu(), puzzle::GameOverManager::AfterResultsMenu());
}

TEST_F(EconomySession, AGameStoppedDuringItsConversionKeepsItsWinningsForTheNextGame) {
    online::LoginManager::loginAsOnlineGuest();
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    endGame(2300, 5, 0);
    ASSERT_TRUE(runUntilLaidOut());
    game->Frames(61);
    game->PressKey("Return"); // releasing
    game->Frames(3);
    // Makes sure the restart falls in the middle of the conversion; otherwise the test would prove
    // nothing about an interrupted one.
    ASSERT_TRUE(CurrencyManager::IsGeneratingCurrency());
    game->Restart();
    // Checked before another game is played, so these are the first game's amounts: two coins for
    // 2300 points and five air without a boost.
    EXPECT_EQ(Store::GetInt("stored_coins_score"), 2);
    EXPECT_EQ(Store::GetInt("stored_air"), 5);
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));

    endGame(1000, 3, 0);
    ASSERT_TRUE(runUntilLaidOut());
    // Two coins kept from the first game plus one for 1000 points; air adds up the same way, 5 + 3
    // = 8.
    EXPECT_EQ(Store::GetInt("stored_coins_score"), 3) << "the winnings add up";
    EXPECT_EQ(Store::GetInt("stored_air"), 8);
    // The stack on screen holds the coins of both games, not just the new one.
    EXPECT_EQ(CurrencyManager::instance->coinStackScore.size(), 3u);
}

TEST_F(EconomySession, APurchaseThePlayerCannotPayIsRefusedAndCanBeTriedAgain) {
    online::LoginManager::loginAsOnlineGuest();
    ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }));
    shell::MenuManager::ShowMenu("BOOSTS");
    BoostMenu::boostEarthUp();
    BoostMenu::purchaseBoost();
    // Checked before another frame runs: the button is locked by the call itself, so a second tap
    // can't send the purchase twice.
    EXPECT_FALSE(ui::ButtonManager::GetButton("boostConfirmButton")->interactable()) << "sent once";
    ASSERT_TRUE(game->RunUntilLog("ERROR PURCHASING BOOST: "));
    EXPECT_TRUE(ui::ButtonManager::GetButton("boostConfirmButton")->interactable());
    EXPECT_EQ(price(), "10 COINS\n\n") << "the choice stays";
    bool told = false;
    // The message may land in any of the floating texts, so all are searched and one match is
    // enough. Inactive ones don't count, as they may still hold old words.
    for (int i = 0; i < economy::FloatingTextManager::numTexts(); ++i)
        if (engine::UiText* text = ui::TextManager::GetText("floatingText" + std::to_string(i)))
            told =
                told || (text->gameObject().activeSelf() && text->text() == "You do not have enough coins.");
    EXPECT_TRUE(told) << "the server's words, not its status line";
    // A refusal leaves both sides of the trade alone: no level gained and no coin taken.
    EXPECT_EQ(Store::GetString("earth_boost"), "0");
    EXPECT_EQ(Store::GetInt("coins"), 0);
}

} // namespace
