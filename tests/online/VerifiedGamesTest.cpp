// Games of the real well, played by keys in the headless game, against a server that refuses any
// record its replay does not give: sent at once and from the offline queue, each is accepted and
// credited the money its replay earns.
#include "GameSession.h"
#include "ServerProcess.h"

#include "engine/Json.h"
#include "engine/Store.h"
#include "online/LoginManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/HighScoreManager.h"
#include "rules/ConversionRules.h"
#include "rules/ReplayPlayer.h"

#include <gtest/gtest.h>

using engine::Json;
using engine::Store;

namespace {

class VerifiedGames : public testing::Test {
protected:
    void SetUp() override {
        if (!ServerProcess::HaveRealServer()) GTEST_SKIP() << "elemora-server is not part of this build";
        server = std::make_unique<ServerProcess>();
        ASSERT_TRUE(server->StartRealServer("", true)) << "the server did not start";
        game = std::make_unique<GameSession>(
            GameSession::Setup{server->Folder() + "/store.db", server->Address()});
        game->Start();
        online::LoginManager::loginAsOnlineGuest();
        ASSERT_TRUE(game->RunUntil([] { return Store::GetInt("logged_in") == 1; }))
            << "the guest login failed";
        Store::SetInt("high_score", 1); // no tutorial
    }
    void TearDown() override {
        if (game) game->Stop();
    }

    // A game from the start menu: a shift now and then, hard drops until a column overflows. The
    // record the game wrote for it, as it was queued.
    Json PlayAGame(int shifts) {
        puzzle::GameManager::StartNewGameFromMenu();
        // The game screen starts the game after its delay.
        EXPECT_TRUE(game->RunUntil([] { return !puzzle::GameManager::IsGameOver(); }));
        int pair = 0;
        const bool ended = game->RunUntil(
            [&] {
                if (pair++ % shifts == 0) game->PressKey(pair % 2 ? "LeftArrow" : "RightArrow");
                game->Frames(2);
                game->PressKey("UpArrow");
                for (int frame = 0; frame < 8 && !puzzle::GameManager::IsGameOver(); ++frame)
                    game->Frames(1);
                return puzzle::GameManager::IsGameOver();
            },
            30);
        EXPECT_TRUE(ended);
        const auto queued =
            puzzle::HighScoreManager::SplitRecords(Store::GetString(puzzle::HighScoreManager::queueKey));
        return queued.empty() ? Json() : Json::Parse(queued.back())["block_game_record"];
    }
    bool RunUntilQueueEmpty() {
        return game->RunUntil([] { return Store::GetString(puzzle::HighScoreManager::queueKey).empty(); });
    }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<GameSession> game;
};

int CoinsOf(const Json& record) {
    const rules::ReplayOutcome played = rules::PlayReplay(record["replay"].AsString());
    EXPECT_TRUE(played.Played()) << played.fault;
    EXPECT_EQ(played.game.score, record["score"].AsInt());
    return economy::ScoreCoins(played.game.score) + economy::SpeedCoins(played.game.speed);
}

TEST_F(VerifiedGames, AGamePlayedOnlineIsAcceptedWithTheCoinsItsReplayEarns) {
    const int coinsBefore = Store::GetInt("coins");
    const Json record = PlayAGame(3);
    ASSERT_FALSE(record["replay"].AsString().empty());
    ASSERT_TRUE(RunUntilQueueEmpty());
    EXPECT_FALSE(game->Logged("ERROR SUBMITTING SCORE: "));
    EXPECT_EQ(Store::GetInt("high_score"), record["score"].AsInt());
    EXPECT_EQ(Store::GetInt("coins"), coinsBefore + CoinsOf(record));
}

TEST_F(VerifiedGames, GamesFromTheOfflineQueueAreAcceptedWhenTheServerIsBack) {
    server->Stop();
    const Json first = PlayAGame(2);
    ASSERT_TRUE(game->RunUntilLog("ERROR SUBMITTING SCORE: "));
    ASSERT_TRUE(server->StartRealServer("", true));
    game->UseServer(server->Address());
    const int coinsBefore = Store::GetInt("coins");
    const Json second = PlayAGame(4);
    ASSERT_TRUE(RunUntilQueueEmpty()) << "the queued game and the new one leave together";
    EXPECT_FALSE(game->Logged("records whose replay"));
    EXPECT_EQ(Store::GetInt("high_score"), std::max(first["score"].AsInt(), second["score"].AsInt()));
    EXPECT_EQ(Store::GetInt("coins"), coinsBefore + CoinsOf(first) + CoinsOf(second));
}

TEST_F(VerifiedGames, ABatchWhoseEveryReplayFailsLeavesTheQueue) {
    server->Stop();
    const Json played = PlayAGame(2);
    ASSERT_TRUE(game->RunUntilLog("ERROR SUBMITTING SCORE: "));
    // The queued game claims one point more than its replay gives: the server will never take it.
    std::string queue = Store::GetString(puzzle::HighScoreManager::queueKey);
    const std::string claim = "\"score\":" + std::to_string(played["score"].AsInt()) + ",";
    const std::size_t at = queue.find(claim);
    ASSERT_NE(at, std::string::npos);
    queue.replace(at, claim.size(), "\"score\":" + std::to_string(played["score"].AsInt() + 1) + ",");
    Store::SetString(puzzle::HighScoreManager::queueKey, queue);
    ASSERT_TRUE(server->StartRealServer("", true));
    game->UseServer(server->Address());
    game->ClearLog();
    puzzle::HighScoreManager::SubmitQueuedRecords();
    ASSERT_TRUE(game->RunUntilLog("ERROR SUBMITTING SCORE: ")) << "the whole batch is refused";
    EXPECT_TRUE(RunUntilQueueEmpty()) << "a record its replay does not give is not sent again";
}

} // namespace
