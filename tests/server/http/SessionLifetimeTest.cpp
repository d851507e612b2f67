/*
 * Checks the ways a session ends: too long without use, crowded out by newer sign-ins, or signed
 * out. A ClockedServer reads its time from a file that the test rewrites, so months pass at once.
 * Resume posts a name and token without a password to ask whether the session still stands, and a
 * successful ask counts as a use itself.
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
    // The process id keeps test processes running side by side off each other's clock.
    std::string clock = "/tmp/elemora-session-clock-" + std::to_string(getpid());
    std::int64_t now = 1800000000;
    std::unique_ptr<SpawnedServer> server;
    ClockedServer() {
        set(now);
        // The clock file is written first, so the server finds a time in it from its start.
        server = std::make_unique<SpawnedServer>(SpawnedServer::Options{true, {"--clock-file", clock}});
    }
    ~ClockedServer() { std::remove(clock.c_str()); }
    void set(std::int64_t seconds) {
        now = seconds;
        std::ofstream(clock) << now << "\n";
    }
    void advance(std::int64_t seconds) { set(now + seconds); }
};

int Resume(ServerClient& client, const TestPlayer& player) {
    return client.post("sessions", {{"user[name]", player.name}}, player.token).status;
}

TEST(SessionLifetime, ASessionEndsAfterNinetyDaysUnusedAndEachUseExtendsIt) {
    ClockedServer clocked;
    ServerClient client = clocked.server->client();
    TestPlayer used = NewGuest(client), idle = NewGuest(client);
    clocked.advance(80 * day);
    EXPECT_EQ(Resume(client, used), 200);
    clocked.advance(80 * day); // 160 days after both began, 80 after the last use
    EXPECT_EQ(Resume(client, used), 200);
    EXPECT_EQ(Resume(client, idle), 401);
    // An ended session is refused by the game calls too, not only when resuming.
    EXPECT_EQ(client.post("block_game_profiles/update_flower", {}, idle.token).status, 401);
}

TEST(SessionLifetime, SigningOutEndsOneSessionAndAnAccountKeepsTwentyAtMost) {
    ClockedServer clocked;
    ServerClient client = clocked.server->client();
    TestPlayer player = NewAccount(client, "many devices");
    std::vector<std::string> tokens;
    // With the account's first session this makes 23, three more than are kept, so the first one,
    // tokens[0] and tokens[1] have to go.
    for (int i = 0; i < 22; ++i) {
        // A minute between sign-ins gives each session its own time of last use, which makes clear
        // which is oldest.
        clocked.advance(60);
        auto signIn =
            client.post("sessions", {{"user[name]", player.name}, {"user[password]", "many devices"}});
        ASSERT_EQ(signIn.status, 200) << signIn.text;
        tokens.push_back(signIn.body["token"]);
    }
    // the account's first session and the two oldest sign-ins were the least recently used
    EXPECT_EQ(Resume(client, player), 401);
    TestPlayer device = player;
    // tokens[1] is the last one dropped and tokens[2] the first one kept, so the pair pins the
    // limit at exactly twenty.
    device.token = tokens[1];
    EXPECT_EQ(Resume(client, device), 401);
    device.token = tokens[2];
    EXPECT_EQ(Resume(client, device), 200);
    // signing out ends that session only
    device.token = tokens.back();
    EXPECT_EQ(client.post("sessions/sign_out", {}, device.token).status, 200);
    EXPECT_EQ(Resume(client, device), 401);
    EXPECT_EQ(client.post("sessions/sign_out", {}, device.token).status, 401);
    device.token = tokens[tokens.size() - 2];
    EXPECT_EQ(Resume(client, device), 200);
}

} // namespace
