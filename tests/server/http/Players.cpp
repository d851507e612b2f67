/*
 * Makes the players and game records that the HTTP tests work with. Guests and accounts are
 * created by posting to users, and the login answer is turned into a TestPlayer holding the id and
 * token later calls need. A game goes through Game, then Signed, then Submit, and any change to
 * its fields has to come before the signing. One atomic counter feeds both the unique names and
 * the times of the games, so both may be asked for from several threads.
 */
#include "Players.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <random>

namespace {
std::atomic<int> counter{0};
// One engine per thread, because std::mt19937 must not be used by several threads at once without
// a lock.
std::mt19937& Random() {
    static thread_local std::mt19937 random(std::random_device{}());
    return random;
}
} // namespace

std::string UniqueName(const std::string& prefix) {
    const char* letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = prefix;
    for (int i = 0; i < 6; ++i)
        name += letters[Random()() % 36];
    // The counter rules out repeats within a run, and the random part makes a clash with names
    // from earlier runs unlikely.
    return name + std::to_string(counter++);
}

std::string GuestName() {
    const char* letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = "guest_";
    for (int i = 0; i < 10; ++i)
        name += letters[Random()() % 36];
    return name;
}

int NameHash(const std::string& name) {
    return common::TokenCharSum(name);
}

namespace {
TestPlayer FromLogin(const Answer& answer) {
    // EXPECT is needed because ASSERT cannot be used in a function that returns a value. After a
    // failure the missing fields fall back to an empty token and id 0, but value() throws if the
    // body is not a JSON object.
    EXPECT_EQ(answer.status, 200) << answer.text;
    TestPlayer player;
    player.name = answer.body.value("name", "");
    player.token = answer.body.value("token", "");
    player.id = answer.body.value("id", std::int64_t{0});
    player.login = answer.body;
    return player;
}
} // namespace

TestPlayer NewGuest(ServerClient& client) {
    std::string name = GuestName();
    return FromLogin(client.post("users", {{"user[name]", name},
                                           {"method", "CREATE_GUEST"},
                                           {"version", "v0.1"},
                                           {"validation_hash", std::to_string(NameHash(name))}}));
}

TestPlayer NewAccount(ServerClient& client, const std::string& password) {
    std::string name = UniqueName("Player");
    return FromLogin(client.post("users", {{"user[name]", name},
                                           {"user[email]", name + "@example.org"},
                                           {"user[password]", password},
                                           {"user[password_confirmation]", password},
                                           {"version", "v0.1"},
                                           {"method", "CREATE_ACCOUNT"}}));
}

common::GameRecord Game(const TestPlayer& player, int score, int speed) {
    // The counter is shared with UniqueName, so n may skip numbers. At ten seconds a step, 8640
    // steps would bring the time from a day ago up to the present.
    int n = counter++;
    common::GameRecord r;
    r.userId = static_cast<int>(player.id);
    r.score = score;
    r.speed = speed;
    r.clears = 1;
    r.difficulty = 2;
    r.time = 120;
    r.water = 10;
    r.earth = 10;
    r.air = 10;
    r.fire = 10;
    r.voidAmount = 1;
    r.version = "v0.1";
    // the points at the last speed, and enough blocks cleared for the amounts and the score
    r.pointsLog = "{\"point_types\":{\"DROP\":" + std::to_string(score) + "},\"points_by_speed\":[";
    // Puts a zero for each speed below the last: speed 3 with score 3000 gives [0,0,3000].
    for (int s = 1; s < std::min(speed, 99); ++s)
        r.pointsLog += "0,";
    r.pointsLog += std::to_string(score) + "]}";
    r.combos = R"({"water":60,"earth":60,"air":60,"fire":60,"void":1,"2":1})";
    r.controls = "BALANCED";
    r.platform = "STANDALONE_LINUX";
    // a day ago, ten seconds after the previous record of this run
    const std::time_t at = static_cast<std::time_t>(ClockNow() - 86400 + 10 * n);
    std::tm utc{};
    gmtime_r(&at, &utc);
    // std::tm counts years from 1900 and months from 0, hence the two corrections.
    r.playedAt = {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
    return r;
}

std::string Signed(const TestPlayer& player, const common::GameRecord& game) {
    return common::WriteRecord(game, common::ScoreHash(player.token, game));
}

Answer Submit(ServerClient& client, const TestPlayer& player, const std::vector<std::string>& records) {
    // No records at all still give a valid empty array, which tests post to read the current
    // profile.
    std::string joined;
    for (const auto& record : records)
        joined += (joined.empty() ? "" : ",") + record;
    return client.post("block_game_records",
                       {{"method", "mass"}, {"block_game_records", "[" + joined + "]"}, {"version", "v0.1"}},
                       player.token);
}

void EarnElementLevels(ServerClient& client, const TestPlayer& player, int level) {
    // level 1 needs 100 air and earth and 200 fire, water and void... void needs 100; level 2 ten times /
    // twice that
    // void comes one block per ten speeds
    auto game = Game(player, 200000, 99);
    // Replaces the combos from Game, whose single void block is too few for the void amounts set
    // below.
    game.combos = R"({"water":60,"earth":60,"air":60,"fire":60,"void":10})";
    const int amount = level >= 2 ? 1000 : 200;
    game.air = game.earth = game.fire = game.water = amount;
    game.voidAmount = level >= 2 ? 200 : 100;
    auto answer = Submit(client, player, {Signed(player, game)});
    ASSERT_EQ(answer.status, 200) << answer.text;
}
