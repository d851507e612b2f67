/*
 * Checks how long sessions and failed sign-ins count, by moving the server's clock instead of
 * waiting. ClockedServer writes the time to a file, starts a server that reads it, and rewrites
 * the file whenever a test moves on. The tests then look at the status of a sign-in, by token or
 * by password, on each side of a limit.
 */
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::int64_t day = 24 * 3600;

// A server of its own whose clock the test moves.
struct ClockedServer {
    // The process id keeps test programs running side by side off each other's clock.
    std::string clock = "/tmp/elemora-session-clock-" + std::to_string(getpid());
    std::int64_t now = 1800000000;
    std::unique_ptr<SpawnedServer> server;
    // The clock file is written first, so it is there when the server starts. The caller's
    // arguments follow the clock option.
    explicit ClockedServer(std::vector<std::string> arguments = {}) {
        set(now);
        arguments.insert(arguments.begin(), {"--clock-file", clock});
        server = std::make_unique<SpawnedServer>(SpawnedServer::Options{true, arguments});
    }
    ~ClockedServer() { std::remove(clock.c_str()); }
    // Keeps the member and the file equal; the stream closes at the end of its statement, so the
    // new time is on disk before the next request.
    void set(std::int64_t seconds) {
        now = seconds;
        std::ofstream(clock) << now << "\n";
    }
    void advance(std::int64_t seconds) { set(now + seconds); }
};

// Signs in with the token and no password. A success counts as a use of the session, so calling
// this also extends it.
int Resume(ServerClient& client, const TestPlayer& player) {
    return client.post("sessions", {{"user[name]", player.name}}, player.token).status;
}

TEST(SessionLifetime, ASessionEndsAfterNinetyDaysUnusedAndEachUseExtendsIt) {
    ClockedServer clocked;
    ServerClient client = clocked.server->client();
    TestPlayer used = NewGuest(client), idle = NewGuest(client);
    // Day 80 is within the ninety. The use there carries one session to day 170, while the idle
    // one ends at day 90, so day 160 tells them apart.
    clocked.advance(80 * day);
    EXPECT_EQ(Resume(client, used), 200);
    clocked.advance(80 * day); // 160 days after both began, 80 after the last use
    EXPECT_EQ(Resume(client, used), 200);
    EXPECT_EQ(Resume(client, idle), 401);
    EXPECT_EQ(client.post("block_game_profiles/update_flower", {}, idle.token).status, 401);
}

TEST(SessionLifetime, SigningOutEndsOneSessionAndAnAccountKeepsTwentyAtMost) {
    ClockedServer clocked;
    ServerClient client = clocked.server->client();
    TestPlayer player = NewAccount(client, "many devices");
    std::vector<std::string> tokens;
    // The minute between sign-ins gives the sessions a clear order of last use. With the one from
    // NewAccount there are 23, so three must go: that one, tokens[0] and tokens[1].
    for (int i = 0; i < 22; ++i) {
        clocked.advance(60);
        auto signIn =
            client.post("sessions", {{"user[name]", player.name}, {"user[password]", "many devices"}});
        ASSERT_EQ(signIn.status, 200) << signIn.text;
        tokens.push_back(signIn.body["token"]);
    }
    // the account's first session and the two oldest sign-ins were the least recently used
    EXPECT_EQ(Resume(client, player), 401);
    TestPlayer device = player;
    device.token = tokens[1];
    EXPECT_EQ(Resume(client, device), 401);
    // The oldest session still kept, right beside the newest one dropped.
    device.token = tokens[2];
    EXPECT_EQ(Resume(client, device), 200);
    // signing out ends that session only
    device.token = tokens.back();
    EXPECT_EQ(client.post("sessions/sign_out", {}, device.token).status, 200);
    EXPECT_EQ(Resume(client, device), 401);
    EXPECT_EQ(client.post("sessions/sign_out", {}, device.token).status, 401);
    // The neighbour of the session signed out, still valid.
    device.token = tokens[tokens.size() - 2];
    EXPECT_EQ(Resume(client, device), 200);
}

// Ten wrong passwords lock a name for fifteen minutes from the first of them, to the second.
TEST(SignInThrottle, AFailedSignInCountsForFifteenMinutesExactly) {
    ClockedServer clocked({"--hashes-per-minute", "100000"});
    ServerClient client = clocked.server->client();
    TestPlayer owner = NewAccount(client, "owner password");
    auto signIn = [&](const std::string& password) {
        return client.post("sessions", {{"user[name]", owner.name}, {"user[password]", password}}).status;
    };
    // The clock stands still through all ten failures, so they share one second and the window's
    // end is known exactly.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(signIn("guess " + std::to_string(i)), 401);
    // The right password is refused too while the name is locked.
    EXPECT_EQ(signIn("owner password"), 429);
    // 899 seconds after the failures the lock still holds; at 900 it is gone.
    clocked.advance(15 * 60 - 1);
    EXPECT_EQ(signIn("owner password"), 429) << "a second before the window ends";
    clocked.advance(1);
    EXPECT_EQ(signIn("owner password"), 200) << "the window has ended";
}

} // namespace
