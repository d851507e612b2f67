/*
 * Compares the ranks the server reports with ranks worked out by brute force. It submits one or
 * two games for each of several guests, keeps their best score and best speed, and then counts for
 * each player how many are strictly better. The login answer and the leaderboard must both give
 * that number.
 */
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(Ranks, EveryRankCountsThePlayersStrictlyAbove) {
    // A server of its own holds no players from other tests, so the ranks can be compared exactly.
    SpawnedServer server({});
    ServerClient client = server.client();
    // bests with ties, improvements, a first game of 0 and values across many powers of two
    const std::vector<std::vector<std::pair<int, int>>> games = {
        {{5, 1}},      {{1024, 3}, {1023, 2}}, {{1023, 7}}, {{0, 1}},         {{777777, 20}},  {{65536, 12}},
        {{65535, 12}}, {{3, 2}, {900000, 9}},  {{1024, 3}}, {{12345678, 99}}, {{1, 1}, {2, 1}}};
    std::vector<TestPlayer> players;
    std::vector<int> bestScore, bestSpeed;
    for (const auto& played : games) {
        TestPlayer player = NewGuest(client);
        int score = 0, speed = 0;
        for (auto [s, v] : played) {
            auto game = Game(player, s, v);
            // this server keeps the real time, not the suite's test clock
            const std::time_t at =
                std::time(nullptr) - 3600 + 10 * static_cast<std::time_t>(players.size() * 4 + 1);
            std::tm utc{};
            gmtime_r(&at, &utc);
            game.playedAt = {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                             utc.tm_hour,        utc.tm_min,     utc.tm_sec};
            // The new time has to be in the record before Signed writes it out.
            ASSERT_EQ(Submit(client, player, {Signed(player, game)}).status, 200) << s << " " << v;
            // The two bests are kept apart, as they may come from different games.
            score = std::max(score, s);
            speed = std::max(speed, v);
        }
        players.push_back(player);
        bestScore.push_back(score);
        bestSpeed.push_back(speed);
    }
    // Runs after all the games are in, since a later game can still push earlier players down.
    for (std::size_t i = 0; i < players.size(); ++i) {
        int scoreRank = 1, speedRank = 1;
        for (std::size_t j = 0; j < players.size(); ++j) {
            // Ties share a rank and the next value skips: both bests of 1024 have five scores
            // above them and rank 6, and 1023 ranks 8.
            scoreRank += bestScore[j] > bestScore[i];
            speedRank += bestSpeed[j] > bestSpeed[i];
        }
        auto login = client.post("sessions", {{"user[name]", players[i].name}}, players[i].token);
        ASSERT_EQ(login.status, 200);
        EXPECT_EQ(login.body["high_score"]["score_index"], scoreRank) << bestScore[i];
        EXPECT_EQ(login.body["high_score"]["speed_index"], speedRank) << bestSpeed[i];
        auto board = client.get("block_game_high_scores", players[i].token);
        EXPECT_EQ(board.body["player_score_index"], scoreRank);
        EXPECT_EQ(board.body["player_speed_index"], speedRank);
    }
}

} // namespace
