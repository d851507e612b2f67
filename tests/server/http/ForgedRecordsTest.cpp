/*
 * Takes an ordinary game record, bends it past what a real game can show, signs it after the bend
 * and submits it, so that a refusal is about the content and not about a stale signature. One
 * table of forgeries serves two runs: each record alone, then all of them in a batch with a real
 * game. A second set of cases sits just inside two of the same limits. The last test starts a
 * server of its own, because it reads that server's log as well as its answers.
 */
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

// Turns Unix seconds into calendar fields in UTC. The tm year counts from 1900 and the month from
// 0, so both are shifted: 0 seconds gives 1970, 1, 1, 0, 0, 0.
common::RecordTime At(std::int64_t seconds) {
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&at, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}

struct Forgery {
    const char* what;
    std::function<void(common::GameRecord&)> change;
};

// Built once and shared by both loops. The time cases call ClockNow() when they run, not when the
// table is built, so their offsets are relative to the moment each record is made.
const std::vector<Forgery>& Forgeries() {
    static const std::vector<Forgery> forgeries = {
        {"played two days ahead", [](auto& r) { r.playedAt = At(ClockNow() + 2 * 86400); }},
        // the earliest time zone is 14 h ahead; a device clock may run ten minutes fast
        {"played 14 h 11 min ahead", [](auto& r) { r.playedAt = At(ClockNow() + 14 * 3600 + 11 * 60); }},
        {"played half a year ago", [](auto& r) { r.playedAt = At(ClockNow() - 180 * 86400); }},
        {"a score its points log does not hold", [](auto& r) { r.score += 1; }},
        {"a billion points in two minutes",
         [](auto& r) {
             // Score and points log change together and still agree, so the mismatch in the case
             // above cannot be what refuses this one.
             r.score = 1000000000;
             r.pointsLog = R"({"point_types":{"DROP":1000000000},"points_by_speed":[0,1000000000]})";
             r.combos = R"({"water":1,"earth":1,"air":1,"fire":1,"void":0})";
         }},
        {"speed 900 in ten seconds",
         [](auto& r) {
             r.speed = 900;
             r.time = 1;
             // The log is rebuilt around the unchanged score: 98 zeros for s = 1 to 98, then the
             // score as entry 99. For 5000 points both parts of the log still add up to 5000.
             r.pointsLog =
                 R"({"point_types":{"DROP":)" + std::to_string(r.score) + R"(},"points_by_speed":[)";
             for (int s = 1; s < 99; ++s)
                 r.pointsLog += "0,";
             r.pointsLog += std::to_string(r.score) + "]}";
         }},
        {"more air than its blocks give", [](auto& r) { r.air = 100000; }},
        {"more void blocks than its speed brings",
         [](auto& r) { r.combos = R"({"water":60,"earth":60,"air":60,"fire":60,"void":40})"; }},
        // every all-clear pays a gem: a count above the blocks cleared is forged
        {"more all-clears than blocks cleared", [](auto& r) { r.clears = 60 * 4 + 1 + 1; }},
        {"more blocks than two minutes can drop",
         [](auto& r) { r.combos = R"({"water":9000,"earth":9000,"air":60,"fire":60,"void":1})"; }},
    };
    return forgeries;
}

TEST(ForgedRecords, EachImplausibleRecordIsRefusedAlone) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    for (const auto& forgery : Forgeries()) {
        auto game = Game(player, 5000, 2);
        forgery.change(game);
        // A refused record sent alone turns the whole request into a 422; the mixed batch below
        // answers 200 because one of its records counts.
        auto answer = Submit(client, player, {Signed(player, game)});
        EXPECT_EQ(answer.status, 422) << forgery.what << ": " << answer.text;
    }
    // a batch of all of them and one real game counts the real game only
    std::vector<std::string> batch;
    for (const auto& forgery : Forgeries()) {
        auto game = Game(player, 5000, 2);
        forgery.change(game);
        batch.push_back(Signed(player, game));
    }
    batch.push_back(Signed(player, Game(player, 5000, 2)));
    auto mixed = Submit(client, player, batch);
    ASSERT_EQ(mixed.status, 200) << mixed.text;
    EXPECT_EQ(mixed.body["accepted_records"], 1);
    EXPECT_EQ(mixed.body["refused_records"], static_cast<int>(Forgeries().size()));
    // 5000 points at speed 2 pay 5 coins, one for each whole thousand, so coins from a forged
    // record would push the total above 5.
    EXPECT_EQ(mixed.body["block_game_profile"]["coins"], 5);
    EXPECT_EQ(mixed.body["player_high_score"]["score"], 5000);
}

// Just inside each limit a record counts, so the limits are where they say.
TEST(ForgedRecords, ARecordAtTheEdgeOfEachLimitCounts) {
    ServerClient client;
    // Counterparts of two forgeries: 50940 s ahead passes where 51060 s is refused, and 241
    // all-clears pass where 242 are refused. The minute on either side of the time limit leaves
    // room for the seconds the test itself takes.
    const struct {
        const char* what;
        std::function<void(common::GameRecord&)> change;
    } edges[] = {
        {"played 14 h 9 min ahead", [](auto& r) { r.playedAt = At(ClockNow() + 14 * 3600 + 9 * 60); }},
        {"as many all-clears as blocks cleared", [](auto& r) { r.clears = 60 * 4 + 1; }},
    };
    for (const auto& edge : edges) {
        TestPlayer player = NewGuest(client);
        auto game = Game(player, 5000, 2);
        edge.change(game);
        auto answer = Submit(client, player, {Signed(player, game)});
        ASSERT_EQ(answer.status, 200) << edge.what << ": " << answer.text;
        EXPECT_EQ(answer.body["accepted_records"], 1) << edge.what << ": " << answer.text;
    }
}

TEST(ForgedRecords, AtMostTwelveGamesAMinuteAndTheRefusalIsLoggedOnce) {
    SpawnedServer server({});
    ServerClient client = server.client();
    TestPlayer player = NewGuest(client);
    std::vector<std::string> batch;
    // Rounded down to a full minute at least an hour back: 7325 gives 3925 / 60 * 60 = 3900. The
    // 14 games at 4 s steps then end at second 52, all within one minute.
    const std::int64_t minute = (std::time(nullptr) - 3600) / 60 * 60;
    for (int i = 0; i < 14; ++i) {
        auto game = Game(player, 1000, 2);
        game.playedAt = At(minute + 4 * i);
        batch.push_back(Signed(player, game));
    }
    auto forged = Game(player, 5000, 2);
    // The rest of the record was made for 5000 points, so this one is refused for its content and
    // not for the minute's limit.
    forged.score = 7000;
    batch.push_back(Signed(player, forged));
    auto answer = Submit(client, player, batch);
    ASSERT_EQ(answer.status, 200) << answer.text;
    EXPECT_EQ(answer.body["accepted_records"], 12);
    // Two games over the limit of twelve, plus the forged one.
    EXPECT_EQ(answer.body["refused_records"], 3);
    // sent again after a lost answer: the twelve are duplicates, not refusals of the minute
    auto again = Submit(client, player, {batch.begin(), batch.begin() + 12});
    ASSERT_EQ(again.status, 200) << again.text;
    EXPECT_EQ(again.body["duplicate_records"], 12);
    const std::string log = server.log();
    // Counts the matches over both submissions; each search starts one past the last hit, or it
    // would find the same one forever.
    std::size_t lines = 0;
    for (std::size_t at = log.find("suspicious records"); at != std::string::npos;
         at = log.find("suspicious records", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_EQ(log.find(player.token), std::string::npos);
}

} // namespace
