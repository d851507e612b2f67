// Records verified by their replays, over HTTP on the suite's database: a real game counts with
// the money its replay earns; a record changed in any number, a replay changed in any move or
// played from another seed, earns nothing; a replay counts once; a record without one is refused
// unless the operator accepts older games.
#include "PairBot.h"
#include "Players.h"
#include "SpawnedServer.h"

#include "rules/ConversionRules.h"
#include "rules/Replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

// A game the test bot played from `seed` (a replay counts once on a database: each test plays
// games of its own seeds), written as the game writes its record: its numbers,
// its replay, a points log and block counts that hold them, and a local time an hour ago.
// games of its own seeds). A spawned server keeps the real time, not the suite's test clock.
common::GameRecord PlayedGame(const TestPlayer& player, std::uint32_t seed, std::uint32_t botSeed,
                              bool realClock = false) {
    static int counter = 0;
    const puzzle::FinishedGame game = puzzle::testing::PlayRecordedGame(seed, botSeed);
    common::GameRecord r = Game(player, game.score, game.speed);
    r.clears = game.clears;
    r.difficulty = game.difficulty;
    r.time = static_cast<int>(game.seconds);
    r.water = game.earned[0];
    r.earth = game.earned[1];
    r.air = game.earned[2];
    r.fire = game.earned[3];
    r.voidAmount = game.earned[4];
    r.combos = "{\"water\":" + std::to_string(game.destroyed[0]) +
               ",\"earth\":" + std::to_string(game.destroyed[1]) +
               ",\"air\":" + std::to_string(game.destroyed[2]) +
               ",\"fire\":" + std::to_string(game.destroyed[3]) +
               ",\"void\":" + std::to_string(game.destroyed[4]) + "}";
    r.version = "v0.2";
    r.replay = game.replay;
    const std::time_t now = realClock ? std::time(nullptr) : static_cast<std::time_t>(ClockNow());
    const std::time_t at = now - 3600 + 5 * counter++;
    std::tm utc{};
    gmtime_r(&at, &utc);
    r.playedAt = {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
    return r;
}

// What the game's ledger credits for a record without boosts.
void ExpectEarned(const nlohmann::json& profile, const common::GameRecord& r) {
    EXPECT_EQ(profile["coins"], economy::ScoreCoins(r.score) + economy::SpeedCoins(r.speed));
    EXPECT_EQ(profile["gems"], r.clears);
    EXPECT_EQ(profile["water"], r.water);
    EXPECT_EQ(profile["earth"], r.earth);
    EXPECT_EQ(profile["air"], r.air);
    EXPECT_EQ(profile["fire"], r.fire);
    EXPECT_EQ(profile["void"], r.voidAmount);
}

std::string ChangedReplay(const std::string& text, const std::function<void(rules::Replay&)>& change) {
    std::optional<rules::Replay> replay = rules::ReadReplay(text);
    if (!replay) return text;
    change(*replay);
    return rules::WriteReplay(*replay);
}

// The points log a record of this speed carries, as the suite writes it: every point at the last speed.
std::string PointsLog(int score, int speed) {
    std::string log = "{\"point_types\":{\"DROP\":" + std::to_string(score) + "},\"points_by_speed\":[";
    for (int s = 1; s < std::min(speed, 99); ++s)
        log += "0,";
    return log + std::to_string(score) + "]}";
}

struct Forgery {
    const char* what;
    std::function<void(common::GameRecord&)> change;
};

const std::vector<Forgery>& Forgeries() {
    static const std::vector<Forgery> forgeries = {
        {"score",
         [](auto& r) {
             r.score += 1;
             r.pointsLog = PointsLog(r.score, r.speed);
         }},
        {"speed",
         [](auto& r) {
             r.speed += 1;
             r.pointsLog = PointsLog(r.score, r.speed);
         }},
        {"clears", [](auto& r) { r.clears += 1; }},
        {"difficulty", [](auto& r) { r.difficulty = 3; }},
        {"time", [](auto& r) { r.time -= 1; }},
        {"water", [](auto& r) { r.water += 1; }},
        {"earth", [](auto& r) { r.earth += 1; }},
        {"air", [](auto& r) { r.air += 1; }},
        {"fire", [](auto& r) { r.fire -= 1; }},
        {"void", [](auto& r) { r.voidAmount += 1; }},
        {"a move changed",
         [](auto& r) {
             r.replay = ChangedReplay(r.replay, [](rules::Replay& replay) {
                 for (rules::PairMove& move : replay.moves)
                     if (move == rules::PairMove::HardDrop) {
                         move = rules::PairMove::Right;
                         break;
                     }
             });
         }},
        {"a move added",
         [](auto& r) {
             r.replay = ChangedReplay(r.replay, [](rules::Replay& replay) {
                 replay.moves.push_back(rules::PairMove::HardDrop);
                 replay.frames[100].first = static_cast<std::uint32_t>(replay.moves.size() - 1);
                 replay.frames[100].count = 1;
             });
         }},
        {"the replay from another seed",
         [](auto& r) {
             r.replay = ChangedReplay(r.replay, [](rules::Replay& replay) { replay.settings.seed ^= 1; });
         }},
        {"the replay of another game",
         [](auto& r) { r.replay = puzzle::testing::PlayRecordedGame(1, 1).replay; }},
        {"a replay that is not one", [](auto& r) { r.replay = "AAAA"; }},
    };
    return forgeries;
}

SpawnedServer::Options OnSuiteDatabase(bool refuseUnreplayed) {
    SpawnedServer::Options options;
    options.sqlite = !SuiteOnPostgres();
    options.refuseUnreplayed = refuseUnreplayed;
    return options;
}

TEST(VerifiedRecords, ARealGameCountsWithTheMoneyItsReplayEarns) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    const common::GameRecord game = PlayedGame(player, 5, 6);
    ASSERT_GT(game.score, 1000);
    auto answer = Submit(client, player, {Signed(player, game)});
    ASSERT_EQ(answer.status, 200) << answer.text;
    EXPECT_EQ(answer.body["record_statuses"], nlohmann::json::array({"accepted"}));
    EXPECT_EQ(answer.body["player_high_score"]["score"], game.score);
    ExpectEarned(answer.body["block_game_profile"], game);
}

TEST(VerifiedRecords, EachForgeryIsRefusedAndEarnsNothing) {
    ServerClient client;
    std::uint32_t seed = 200;
    for (const Forgery& forgery : Forgeries()) {
        TestPlayer player = NewGuest(client);
        common::GameRecord forged = PlayedGame(player, 5, 6);
        forgery.change(forged);
        auto refused = Submit(client, player, {Signed(player, forged)});
        EXPECT_EQ(refused.status, 422) << forgery.what << ": " << refused.text;
        // nothing was stored, yet the game learns it need never send this one again
        EXPECT_EQ(refused.body["record_statuses"], nlohmann::json::array({"unverified"})) << forgery.what;
        // The player's next real game earns what it earns alone: the forgery added nothing.
        const common::GameRecord real = PlayedGame(player, seed++, 8);
        auto answer = Submit(client, player, {Signed(player, real)});
        ASSERT_EQ(answer.status, 200) << forgery.what << ": " << answer.text;
        ExpectEarned(answer.body["block_game_profile"], real);
    }
}

TEST(VerifiedRecords, AForgeryBesideARealGameHasItsOwnStatusAndOneLogLine) {
    SpawnedServer server(OnSuiteDatabase(false));
    ServerClient client = server.client();
    TestPlayer player = NewGuest(client);
    const common::GameRecord real = PlayedGame(player, 300, 6, true);
    // A record the parser refuses first: the statuses keep every record's place.
    std::vector<std::string> batch{"{}", Signed(player, real)};
    std::uint32_t seed = 301;
    for (const Forgery& forgery : Forgeries()) {
        common::GameRecord forged = PlayedGame(player, seed++, 8, true);
        forgery.change(forged);
        batch.push_back(Signed(player, forged));
    }
    auto answer = Submit(client, player, batch);
    ASSERT_EQ(answer.status, 200) << answer.text;
    EXPECT_EQ(answer.body["accepted_records"], 1);
    EXPECT_EQ(answer.body["refused_records"], static_cast<int>(Forgeries().size()) + 1);
    ASSERT_EQ(answer.body["record_statuses"].size(), batch.size());
    EXPECT_EQ(answer.body["record_statuses"][0], "refused");
    EXPECT_EQ(answer.body["record_statuses"][1], "accepted");
    for (std::size_t k = 2; k < batch.size(); ++k)
        EXPECT_EQ(answer.body["record_statuses"][k], "unverified") << Forgeries()[k - 2].what;
    ExpectEarned(answer.body["block_game_profile"], real);
    const std::string log = server.log();
    std::size_t lines = 0;
    for (auto at = log.find("records whose replay does not give them"); at != std::string::npos;
         at = log.find("records whose replay does not give them", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_EQ(log.find(player.token), std::string::npos);
}

TEST(VerifiedRecords, AReplayCountsOnceWhateverItsDateOrSender) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    const common::GameRecord game = PlayedGame(player, 400, 6);
    ASSERT_EQ(Submit(client, player, {Signed(player, game)}).status, 200);
    common::GameRecord later = game;
    later.playedAt.hour = (later.playedAt.hour + 23) % 24; // the same game under another local time
    auto again = Submit(client, player, {Signed(player, later)});
    ASSERT_EQ(again.status, 200) << again.text;
    EXPECT_EQ(again.body["record_statuses"], nlohmann::json::array({"duplicate"}));
    EXPECT_EQ(again.body["accepted_records"], 0);
    ExpectEarned(again.body["block_game_profile"], game);

    TestPlayer other = NewGuest(client);
    common::GameRecord copied = game;
    copied.userId = static_cast<int>(other.id);
    auto copy = Submit(client, other, {Signed(other, copied)});
    ASSERT_EQ(copy.status, 200) << copy.text;
    EXPECT_EQ(copy.body["record_statuses"], nlohmann::json::array({"duplicate"}));
    EXPECT_EQ(copy.body["block_game_profile"]["coins"], 0);
}

TEST(VerifiedRecords, EachPlayersBestVerifiedGameIsKeptToWatch) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    TestPlayer watcher = NewGuest(client);
    EXPECT_EQ(client.get("best_replay", player.token).status, 404) << "no game yet";
    std::vector<common::GameRecord> games;
    for (std::uint32_t seed : {600u, 601u, 602u, 603u})
        games.push_back(PlayedGame(player, seed, 6));
    std::sort(games.begin(), games.end(), [](const auto& a, const auto& b) { return a.score < b.score; });
    // The second best first, then the best beside a lower one, then a lower one alone: the best stays.
    for (const auto& batch :
         {std::vector<std::size_t>{2}, std::vector<std::size_t>{0, 3}, std::vector<std::size_t>{1}}) {
        std::vector<std::string> records;
        for (std::size_t k : batch)
            records.push_back(Signed(player, games[k]));
        ASSERT_EQ(Submit(client, player, records).status, 200);
    }
    const common::GameRecord& best = games[3];
    ASSERT_GT(best.score, games[2].score);
    auto watched = client.get("best_replay?user_id=" + std::to_string(player.id), watcher.token);
    ASSERT_EQ(watched.status, 200) << watched.text;
    EXPECT_EQ(watched.body["score"], best.score);
    EXPECT_EQ(watched.body["replay"], best.replay);
    EXPECT_EQ(watched.body["name"], player.name);
    EXPECT_EQ(client.get("best_replay", player.token).body["replay"], best.replay)
        << "one's own without user_id";
    EXPECT_EQ(client.get("best_replay?user_id=" + std::to_string(player.id)).status, 401) << "signed in only";
}

TEST(VerifiedRecords, ARecordWithoutAReplayIsRefusedUnlessOlderGamesAreAccepted) {
    for (bool refuse : {true, false}) {
        SpawnedServer server(OnSuiteDatabase(refuse));
        ServerClient client = server.client();
        TestPlayer player = NewGuest(client);
        const common::GameRecord real = PlayedGame(player, refuse ? 500 : 501, 6, true);
        common::GameRecord older = Game(player, 3000, 4);
        older.playedAt = real.playedAt;
        older.playedAt.second = (older.playedAt.second + 1) % 60;
        auto answer = Submit(client, player, {Signed(player, real), Signed(player, older)});
        ASSERT_EQ(answer.status, 200) << answer.text;
        EXPECT_EQ(answer.body["record_statuses"],
                  nlohmann::json::array({"accepted", refuse ? "outdated" : "accepted"}));
        EXPECT_EQ(player.login["build_version"], 3) << "an older game is asked to update";
        // a batch of older games alone still names each one's fate
        common::GameRecord another = older;
        another.playedAt.second = (another.playedAt.second + 1) % 60;
        auto alone = Submit(client, player, {Signed(player, another)});
        if (refuse) {
            EXPECT_EQ(alone.status, 422) << alone.text;
            EXPECT_EQ(alone.body["record_statuses"], nlohmann::json::array({"outdated"}));
        } else {
            EXPECT_EQ(alone.status, 200) << alone.text;
        }
    }
}

} // namespace
