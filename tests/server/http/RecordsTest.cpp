/*
 * Submits signed game records and checks what they change: bests, ranks, coins, gems, the
 * leaderboard and the profile that comes back at login. A record counts once however often it is
 * sent, and a bad one is left out without spoiling the good ones beside it. Most tests use a new
 * player, so that totals can be worked out from the games sent. An empty submission serves as a
 * way to read those totals without adding to them.
 */
#include "Players.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Records, ASubmissionCountsGamesAndAnswersBestsRanksAndTheProfile) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    auto first = Game(player, 12345, 17);
    // The first game differs from the default in clears and air, so its share of the totals below
    // can be told from that of the second.
    first.clears = 4;
    first.air = 40;
    auto second = Game(player, 3000, 3);
    auto answer = Submit(client, player, {Signed(player, first), Signed(player, second)});
    ASSERT_EQ(answer.status, 200) << answer.text;
    const auto& body = answer.body;
    EXPECT_EQ(body["player_high_score"]["score"], 12345);
    EXPECT_EQ(body["player_high_score"]["speed"], 17);
    // Each list is sorted by its own value, best first.
    EXPECT_EQ(body["player_high_scores"]["score"], nlohmann::json::array({12345, 3000}));
    EXPECT_EQ(body["player_high_scores"]["speed"], nlohmann::json::array({17, 3}));
    // Only a lower bound, since the rank depends on the other players on the board.
    EXPECT_GE(body["player_score_index"].get<int>(), 1);
    EXPECT_GE(body["player_speed_index"].get<int>(), 1);
    const auto& profile = body["block_game_profile"];
    // The scores give 12 and 3 coins, one per whole thousand. The other 3 come on top of that.
    EXPECT_EQ(profile["coins"], 12 + 3 + 3 + 0);
    // Four all-clears in the first game give 4 gems, and the second game adds 1. The air sums up
    // alike, 40 set here and 10 by default.
    EXPECT_EQ(profile["gems"], 4 + 1);
    EXPECT_EQ(profile["air"], 40 + 10);
    EXPECT_EQ(profile["void"], 2);
    ASSERT_TRUE(profile["flower"].is_string());
    // The flower is JSON text inside a JSON string, so it needs a second parse. Its coins and air
    // must agree with the profile around it.
    auto flower = nlohmann::json::parse(profile["flower"].get<std::string>());
    EXPECT_EQ(flower["coins"], profile["coins"]);
    EXPECT_EQ(flower["air_t"], 50);
    EXPECT_EQ(flower["block_log"]["2"], 2);
    EXPECT_EQ(flower["achievements"]["SC"], 2);
    EXPECT_EQ(flower["achievements"]["SP"], 1);
}

TEST(Records, ABatchSentTwiceCountsOnce) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    // The two games have different local times, so they are separate records; sending the same
    // text again makes a duplicate.
    std::vector<std::string> batch = {Signed(player, Game(player, 5000)), Signed(player, Game(player, 6000))};
    auto first = Submit(client, player, batch);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["accepted_records"], 2);
    // the answer was lost; the game sends the same records again with one new game
    batch.push_back(Signed(player, Game(player, 1000)));
    auto again = Submit(client, player, batch);
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.body["accepted_records"], 1);
    EXPECT_EQ(again.body["duplicate_records"], 2);
    // 12 coins: the two repeated games pay nothing the second time.
    EXPECT_EQ(again.body["block_game_profile"]["coins"], 5 + 6 + 1);
    EXPECT_EQ(again.body["player_high_scores"]["score"].size(), 3u);
}

TEST(Records, ARecordFailingItsCheckIsStoredNowhere) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    auto game = Game(player, 4000);
    // Flipping the lowest bit always gives a different check, while the record stays well formed.
    std::string forged = common::WriteRecord(game, common::ScoreHash(player.token, game) ^ 1);
    auto refused = Submit(client, player, {forged});
    EXPECT_EQ(refused.status, 422);
    EXPECT_TRUE(refused.body["error"].is_string());
    // a record signed with another session's token (the check sums the token's characters, so a
    // token of the same sum would sign alike: take another whose check differs)
    auto stolen = Game(player, 99999);
    TestPlayer other = NewGuest(client);
    while (common::ScoreHash(other.token, stolen) == common::ScoreHash(player.token, stolen))
        other = NewGuest(client);
    EXPECT_EQ(
        Submit(client, player, {common::WriteRecord(stolen, common::ScoreHash(other.token, stolen))}).status,
        422);
    // one bad record among good ones is refused alone
    auto mixed = Submit(client, player, {Signed(player, Game(player, 2000)), forged});
    ASSERT_EQ(mixed.status, 200);
    EXPECT_EQ(mixed.body["accepted_records"], 1);
    EXPECT_EQ(mixed.body["refused_records"], 1);
    // The forged game had 4000 points, so a best of 2000 and 2 coins show that it reached neither
    // the bests nor the profile.
    EXPECT_EQ(mixed.body["player_high_score"]["score"], 2000);
    EXPECT_EQ(mixed.body["block_game_profile"]["coins"], 2);
}

TEST(Records, TheAnswerSaysWhatBecameOfEachRecordInTheOrderSent) {
    ServerClient client;
    // An account and not a guest, because the test signs in again with the password that
    // NewAccount sets by default.
    TestPlayer player = NewAccount(client);
    auto kept = Game(player, 700);
    const std::string first = Signed(player, kept);
    ASSERT_EQ(Submit(client, player, {first}).status, 200);
    auto game = Game(player, 4100);
    std::string forged = common::WriteRecord(game, common::ScoreHash(player.token, game) ^ 1);
    auto answer = Submit(client, player, {Signed(player, Game(player, 800)), forged, first});
    ASSERT_EQ(answer.status, 200) << answer.text;
    // One record of each kind, sent in this order. The duplicate comes from the earlier request,
    // not from the same batch.
    EXPECT_EQ(answer.body["record_statuses"], nlohmann::json::array({"accepted", "refused", "duplicate"}));
    EXPECT_EQ(answer.body["accepted_records"], 1);

    // A new session of the same player: the first game, signed again for it, is the same game.
    auto signIn =
        client.post("sessions", {{"user[name]", player.name}, {"user[password]", "correct horse 7"}});
    ASSERT_EQ(signIn.status, 200) << signIn.text;
    // Same name and id, only the token changes, so the record gets a signature for the new
    // session.
    TestPlayer again = player;
    again.token = signIn.body["token"].get<std::string>();
    // With the old token this would be a plain resend within one session and prove nothing about
    // the next one.
    ASSERT_NE(again.token, player.token);
    auto resent = Submit(client, again, {Signed(again, kept)});
    ASSERT_EQ(resent.status, 200) << resent.text;
    EXPECT_EQ(resent.body["record_statuses"], nlohmann::json::array({"duplicate"}));
    // The games of 700 and 800 points; a third entry would mean that the new signature made a new
    // game.
    EXPECT_EQ(resent.body["player_high_scores"]["score"].size(), 2u);
}

TEST(Records, HostileTextsAreRefusedAndChangeNothing) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    // In turn: no JSON, an object in place of the list, nesting about 3000 deep, a score far
    // beyond any integer type, and a string that merely contains a list.
    const std::vector<std::string> texts = {"not json", "{\"block_game_record\":{}}",
                                            "[" + std::string(3000, '[') + std::string(3000, ']') + "]",
                                            "[{\"block_game_record\":{\"score\":1e308}}", "\"[]\""};
    for (const auto& text : texts) {
        auto answer = client.post("block_game_records", {{"method", "mass"}, {"block_game_records", text}},
                                  player.token);
        // Any 4xx will do, as the texts fail at different stages; a 5xx or a dropped connection
        // would not.
        EXPECT_EQ(answer.status / 100, 4) << text.substr(0, 30);
        EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << answer.text;
    }
    // The list itself is valid here, so the method alone causes the refusal.
    EXPECT_EQ(
        client.post("block_game_records", {{"method", "single"}, {"block_game_records", "[]"}}, player.token)
            .status,
        422);
    EXPECT_EQ(client.post("block_game_records", {{"method", "mass"}}, player.token).status, 422);
    // An empty list is a valid request, unlike a missing one, and its zeros show that none of the
    // texts above left a trace.
    auto nothing = Submit(client, player, {});
    ASSERT_EQ(nothing.status, 200);
    EXPECT_EQ(nothing.body["block_game_profile"]["coins"], 0);
    EXPECT_EQ(nothing.body["player_high_score"]["score"], 0);
}

TEST(Records, ConcurrentSubmissionsOfOnePlayerAllCount) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    constexpr int posts = 8;
    std::vector<std::string> records;
    for (int i = 0; i < posts; ++i)
        records.push_back(Signed(player, Game(player, 1000 * (i + 1))));
    std::vector<std::thread> threads;
    // Sized before the threads start, so that no element moves while they write, each to its own.
    std::vector<int> statuses(posts);
    for (int i = 0; i < posts; ++i)
        threads.emplace_back([&, i] {
            // One client per thread, so the posts do not wait for each other on a shared
            // connection.
            ServerClient own;
            statuses[static_cast<std::size_t>(i)] =
                Submit(own, player, {records[static_cast<std::size_t>(i)]}).status;
        });
    for (auto& thread : threads)
        thread.join();
    for (int status : statuses)
        EXPECT_EQ(status, 200);
    auto final = Submit(client, player, {});
    // 36 coins. If two submissions read the same old total and both wrote back, one game's coins
    // would be lost and the sum would fall short.
    EXPECT_EQ(final.body["block_game_profile"]["coins"], 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8);
    EXPECT_EQ(final.body["block_game_profile"]["gems"], posts);
    EXPECT_EQ(final.body["player_high_score"]["score"], 8000);
}

TEST(Leaderboard, ListsBestScoresAndSpeedsWithNames) {
    ServerClient client;
    TestPlayer champion = NewGuest(client);
    // The test relies on nobody else having more points or speed on this board. A test that
    // submits a higher score would take the first place from it.
    ASSERT_EQ(Submit(client, champion, {Signed(champion, Game(champion, 900000000, 99))}).status, 200);
    auto board = client.get("block_game_high_scores", champion.token);
    ASSERT_EQ(board.status, 200) << board.text;
    ASSERT_FALSE(board.body["high_scores"].empty());
    EXPECT_EQ(board.body["high_scores"][0]["name_formatted"], champion.name);
    EXPECT_EQ(board.body["high_scores"][0]["score"], 900000000);
    EXPECT_EQ(board.body["high_speeds"][0]["speed"], 99);
    EXPECT_EQ(board.body["score_offset"], 0);
    EXPECT_EQ(board.body["speed_offset"], 0);
    // Starts at the largest value so that the first entry passes; equal scores may follow each
    // other.
    std::int64_t previous = INT64_MAX;
    for (const auto& entry : board.body["high_scores"]) {
        EXPECT_LE(entry["score"].get<std::int64_t>(), previous);
        previous = entry["score"].get<std::int64_t>();
    }
    // The login must give the same first place as the board; its index counts from 1, while the
    // board's offsets start at 0.
    auto login = client.post("sessions", {{"user[name]", champion.name}}, champion.token);
    EXPECT_EQ(login.body["high_score"]["score_index"], 1);
    EXPECT_EQ(login.body["player_high_scores"][0], 900000000);
}

TEST(Profiles, BindingsAndPreferencesComeBackAtLogin) {
    ServerClient client;
    TestPlayer player = NewGuest(client);
    // The keys are unquoted, so this is not strict JSON. The text has to come back character for
    // character.
    const std::string preferences = "{current_skin:4,mute:1,sound_volume:3,music_volume:7,difficulty:3,"
                                    "mobile_control:\"MODERN\",modern_horizontal_sensitivity:60,"
                                    "modern_vertical_sensitivity:50,modern_lock:1}";
    ASSERT_EQ(
        client.post("block_game_profiles", {{"block_game_profile[controls]", "A;D;S;W;E;Q"}}, player.token)
            .status,
        200);
    // Sent apart from the controls; the login below finds both, so saving one leaves the other
    // alone.
    ASSERT_EQ(
        client.post("block_game_profiles", {{"block_game_profile[preferences]", preferences}}, player.token)
            .status,
        200);
    auto login = client.post("sessions", {{"user[name]", player.name}}, player.token);
    EXPECT_EQ(login.body["controls"], "A;D;S;W;E;Q");
    EXPECT_EQ(login.body["preferences"], preferences);
    // Five keys, seven keys, and six with one that is no key name: the count and the content of
    // each entry both matter.
    for (const char* bad : {"A;D;S;W;E", "A;D;S;W;E;Q;R", "A;D;S;W;E;<script>"})
        EXPECT_EQ(
            client.post("block_game_profiles", {{"block_game_profile[controls]", bad}}, player.token).status,
            422)
            << bad;
    EXPECT_EQ(client
                  .post("block_game_profiles", {{"block_game_profile[preferences]", std::string(5000, 'x')}},
                        player.token)
                  .status,
              422);
    // A request with neither field is an error, not an empty update.
    EXPECT_EQ(client.post("block_game_profiles", {}, player.token).status, 422);
    // Read again after the refusals, to show that none of them replaced the stored controls.
    login = client.post("sessions", {{"user[name]", player.name}}, player.token);
    EXPECT_EQ(login.body["controls"], "A;D;S;W;E;Q");
}

} // namespace
