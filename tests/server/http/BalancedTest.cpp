/*
 * Checks that servers behind a load balancer keep their promises to players, and skips itself
 * unless at least two server processes are listed in the environment. One test shows that sign-in
 * limits follow the client address passed along with the request. The other loads the servers from
 * several threads, kills one process midway, and then compares what each client was told with what
 * is stored. Answers that were lost widen the accepted range instead of failing the test, so the
 * final checks are mostly lower and upper bounds.
 */
#include "Players.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The server processes behind the balancer, when the suite runs behind one.
std::vector<pid_t> BalancedServers() {
    std::vector<pid_t> pids;
    const char* list = std::getenv("ELEMORA_BALANCED_PIDS");
    // An unset variable becomes an empty list, since a stream can't be built from a null pointer.
    // Empty items are skipped, so "120,,121" yields two ids.
    std::stringstream text(list ? list : "");
    for (std::string pid; std::getline(text, pid, ',');)
        if (!pid.empty()) pids.push_back(static_cast<pid_t>(std::stol(pid)));
    return pids;
}

// Runs one query through the psql command line and returns its bare output without trailing
// newlines or spaces. Error text is merged into the result, so a failed query shows up in the
// caller's comparison. The shell reads the query inside double quotes, so it must hold no double
// quotes, dollar signs or backticks.
std::string Psql(const std::string& query) {
    const std::string command =
        "psql -X -A -t -q '" + std::string(std::getenv("ELEMORA_PG_URL")) + "' -c \"" + query + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pipe) pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The level is the total to reach, not the number of levels to add; the 10 coins pay for one step.
Answer BuyAir(ServerClient& client, const TestPlayer& player, int level) {
    return client.post("block_game_profiles/purchase_boost",
                       {{"air_boost", std::to_string(level)},
                        {"fire_boost", "0"},
                        {"water_boost", "0"},
                        {"earth_boost", "0"},
                        {"coins", "10"},
                        {"gems", "0"}},
                       player.token);
}

// What one player's thread knows about its own writes. Only that thread changes it during the
// load, and the main thread reads it after joining, so it needs no lock.
struct PlayerLoad {
    TestPlayer player;
    std::vector<std::string> acknowledged; // records the server said it stored
    std::vector<std::string> unknown;      // records whose answer was lost with the process
    int airLevel = 0;                      // boost levels bought and acknowledged
    int airUnknown = 0;                    // purchases whose answer was lost
};

TEST(Balanced, LimitsCountThePlayersAddressNotTheBalancers) {
    if (BalancedServers().size() < 2) GTEST_SKIP() << "runs behind the load balancer only";
    ServerClient client;
    TestPlayer owner = NewAccount(client, "right password");
    auto signIn = [&](const std::string& from, const std::string& password) {
        return client.postFrom(from, "sessions", {{"user[name]", owner.name}, {"user[password]", password}});
    };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(signIn("127.0.0.77", "wrong password").status, 401);
    // Even the right password gets 429 here, so the ten failures block the address before the
    // password can help.
    EXPECT_EQ(signIn("127.0.0.77", "right password").status, 429);
    // the balancer's own address is not the one held off: the owner elsewhere signs in
    EXPECT_EQ(signIn("127.0.0.78", "right password").status, 200);
    EXPECT_EQ(signIn("127.0.0.1", "right password").status, 200);
}

TEST(Balanced, KillingOneProcessMidLoadLosesAndDoublesNoAcknowledgedWriteAndThrottlesHold) {
    const std::vector<pid_t> servers = BalancedServers();
    if (servers.size() < 2) GTEST_SKIP() << "runs behind the load balancer only";
    ServerClient client;
    constexpr int players = 6, gamesEach = 40;
    std::vector<PlayerLoad> loads(players);
    for (auto& load : loads)
        load.player = NewGuest(client);
    TestPlayer owner = NewAccount(client, "right password");

    // Shared by the player threads and the main thread, which times the kill by it.
    std::atomic<int> sent{0};
    std::vector<std::thread> threads;
    for (auto& load : loads)
        threads.emplace_back([&] {
            ServerClient mine;
            for (int i = 0; i < gamesEach; ++i) {
                // The changing second argument makes each game of a player a different record, so
                // a duplicate later can only come from a resend.
                const std::string record = Signed(load.player, Game(load.player, 200 + i));
                auto answer = Submit(mine, load.player, {record});
                ++sent;
                if (answer.status == 200 && answer.body["accepted_records"] == 1)
                    load.acknowledged.push_back(record);
                else
                    load.unknown.push_back(record);
                // Buys after games 3, 7, 11 and so on up to 39, which is ten attempts per player.
                if (i % 4 != 3) continue;
                auto bought = BuyAir(mine, load.player, load.airLevel + load.airUnknown + 1);
                // Lost purchases stay in the uncertain part: with 3 acknowledged and 1 lost, level
                // 5 is requested, and an answer of 5 sets airLevel to 4, giving a final range of 4
                // to 5. Other refusals change neither count.
                if (bought.status == 200)
                    load.airLevel = bought.body["powerups"]["AIR"].get<int>() - load.airUnknown;
                else if (bought.status == 0 || bought.status >= 500)
                    ++load.airUnknown;
            }
        });
    // the sign-in throttle, counted in the database, holds whichever process answers
    std::vector<int> guesses;
    std::thread guesser([&] {
        ServerClient mine;
        // guesses lost with the killed process may not have been counted: guess on until refused
        for (int i = 0; i < 40 && (guesses.empty() || guesses.back() != 429); ++i)
            guesses.push_back(
                mine.post("sessions", {{"user[name]", owner.name}, {"user[password]", "wrong password"}})
                    .status);
    });
    // Waits for 80 of the 240 submissions to return, so the kill lands while much of the load is
    // still to come.
    while (sent < players * gamesEach / 3)
        std::this_thread::yield();
    // SIGKILL can't be caught, so the process gets no chance to finish requests or flush anything.
    kill(servers[0], SIGKILL);
    for (auto& thread : threads)
        thread.join();
    guesser.join();

    int checkedGuesses = 0; // some may be lost with the killed process
    for (int status : guesses)
        checkedGuesses += status == 401;
    EXPECT_LE(checkedGuesses, 10) << "ten wrong passwords are checked at most, across both processes";
    EXPECT_EQ(
        client.post("sessions", {{"user[name]", owner.name}, {"user[password]", "right password"}}).status,
        429);

    for (auto& load : loads) {
        SCOPED_TRACE(load.player.name);
        // Without one acknowledged game the checks below would pass while proving nothing.
        EXPECT_GT(load.acknowledged.size(), 0u);
        // every acknowledged game is stored: sent again, each is recognised as stored
        auto again = Submit(client, load.player, load.acknowledged);
        ASSERT_EQ(again.status, 200) << again.text;
        EXPECT_EQ(again.body["duplicate_records"], static_cast<int>(load.acknowledged.size()));
        // and stored once
        const std::string doubled =
            Psql("SELECT COUNT(*) FROM (SELECT played_at, score_hash FROM game_records WHERE "
                 "user_id = " +
                 std::to_string(load.player.id) + " GROUP BY played_at, score_hash HAVING COUNT(*) > 1) d");
        EXPECT_EQ(doubled, "0");
        const int stored = std::stoi(
            Psql("SELECT COUNT(*) FROM game_records WHERE user_id = " + std::to_string(load.player.id)));
        EXPECT_GE(stored, static_cast<int>(load.acknowledged.size()));
        // With 38 acknowledged and 2 unknown games, anything from 38 to 40 stored rows is right.
        EXPECT_LE(stored, static_cast<int>(load.acknowledged.size() + load.unknown.size()));
        // boosts bought: each acknowledged level is there, a lost answer at most one more; asking for
        // the highest possible level at no cost answers the level, or the price of the levels missing
        const int highest = load.airLevel + load.airUnknown;
        auto asked = client.post("block_game_profiles/purchase_boost",
                                 {{"air_boost", std::to_string(highest)},
                                  {"fire_boost", "0"},
                                  {"water_boost", "0"},
                                  {"earth_boost", "0"},
                                  {"coins", "0"},
                                  {"gems", "0"}},
                                 load.player.token);
        // Stays -1 when the answer has neither expected form, which then fails the lower bound.
        int air = -1;
        if (asked.status == 200) air = asked.body["powerups"]["AIR"].get<int>();
        const std::string error = asked.body.is_object() ? asked.body.value("error", "") : "";
        // The prefix is 13 characters long, so the number starts at index 13. At 10 coins a level,
        // a highest level of 9 and a price of 10 mean one level is missing, so air is 8.
        if (asked.status == 422 && error.rfind("The price is ", 0) == 0)
            air = highest - std::stoi(error.substr(13)) / 10;
        EXPECT_GE(air, load.airLevel);
        EXPECT_LE(air, load.airLevel + load.airUnknown);
    }
}

} // namespace
