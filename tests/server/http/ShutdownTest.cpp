#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

TEST(Shutdown, SigtermAnswersTheRequestsInFlightThenExits) {
    // one hashing slot makes a dozen account creations take a while
    SpawnedServer server(
        {true, {"--hash-slots", "1", "--hash-queue", "32", "--workers", "16", "--grace-seconds", "120"}});
    constexpr int requests = 8;
    std::vector<Answer> answers(requests);
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < requests; ++i)
        threads.emplace_back([&, i] {
            ServerClient client = server.client();
            const std::string name = UniqueName("Leaving");
            answers[static_cast<std::size_t>(i)] =
                client.post("users", {{"user[name]", name},
                                      {"user[email]", name + "@example.org"},
                                      {"user[password]", "long enough 1"},
                                      {"user[password_confirmation]", "long enough 1"},
                                      {"method", "CREATE_ACCOUNT"}});
            ++answered;
        });
    // the first answer has come: the others wait behind it for the one hashing slot
    while (answered == 0)
        std::this_thread::yield();
    server.signal(SIGTERM);
    for (auto& thread : threads)
        thread.join();
    for (const auto& answer : answers)
        EXPECT_EQ(answer.status, 200) << answer.text;
    EXPECT_EQ(server.waitForExit(30), 0) << server.log();
    EXPECT_NE(server.log().find("stopped"), std::string::npos);
}

TEST(Shutdown, SighupDoesNotEndTheServer) {
    SpawnedServer server({});
    ServerClient client = server.client();
    server.signal(SIGHUP);
    TestPlayer guest = NewGuest(client);
    EXPECT_FALSE(guest.token.empty());
    EXPECT_TRUE(server.running());
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(30), 0);
}

} // namespace

namespace {

TEST(Startup, ADatabaseWithoutAFileIsRefused) {
    for (const char* location : {"sqlite:", "sqlite:file:server.db?mode=memory"}) {
        const std::string binary = std::getenv("ELEMORA_SERVER_BINARY");
        const std::string command = binary + " --port 0 --db '" + location + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << location << " " << status;
    }
}

} // namespace

namespace {

// A throw-away database for a trial run: every connection of the server sees the one database,
// and nothing of it is left once the server has stopped.
TEST(Startup, AnInMemoryDatabaseServesEveryRequestAndLeavesNothingBehind) {
    char pattern[] = "/tmp/elemora-tmpdir.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string tmpdir = pattern;
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    setenv("TMPDIR", tmpdir.c_str(), 1);
    SpawnedServer server({true, {"--db", "sqlite::memory:"}});
    if (before)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ServerClient client = server.client();
    TestPlayer guest = NewGuest(client);
    ASSERT_FALSE(guest.token.empty());
    // a sign-in by token reads on a connection of its own, beside the writer
    auto resumed = client.post("sessions", {{"user[name]", guest.name}}, guest.token);
    EXPECT_EQ(resumed.status, 200) << resumed.text;
    EXPECT_EQ(client.get("block_game_high_scores", guest.token).status, 200);
    EXPECT_FALSE(std::filesystem::is_empty(tmpdir)) << "the database lives under TMPDIR while it runs";
    EXPECT_FALSE(std::filesystem::exists(server.databaseFile())) << "nothing goes to the usual file";
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(30), 0) << server.log();
    EXPECT_TRUE(std::filesystem::is_empty(tmpdir)) << "the database went with the server";
    std::filesystem::remove_all(tmpdir);
}

} // namespace
