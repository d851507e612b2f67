/*
 * Starts real server processes and checks how they end and when they refuse to start. The stop
 * tests keep requests waiting, on the single hashing slot or on a database lock, send SIGTERM at
 * that moment, and then look at the answers, the exit status and the log. The start tests pass
 * database locations on the command line, one kind that must be refused and one that lives only as
 * long as the server.
 */
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Eight clients create accounts at once and the signal comes after the first answer. The grace
// period of 120 seconds is set long, so a request left unanswered would point to the stop itself
// and not to the time running out.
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
            // Each thread writes its own element of a vector sized beforehand, and the main thread
            // reads them after the joins, so no lock is needed.
            answers[static_cast<std::size_t>(i)] =
                client.post("users", {{"user[name]", name},
                                      {"user[email]", name + "@example.org"},
                                      {"user[password]", "long enough 1"},
                                      {"user[password_confirmation]", "long enough 1"},
                                      {"method", "CREATE_ACCOUNT"}});
            // Raised after the answer is stored; the main thread spins on it to learn that the
            // server is at work.
            ++answered;
        });
    // the first answer has come: the others wait behind it for the one hashing slot
    while (answered == 0)
        std::this_thread::yield();
    server.signal(SIGTERM);
    for (auto& thread : threads)
        thread.join();
    // Requests still queued when the signal came must succeed as well, not just the one being
    // hashed.
    for (const auto& answer : answers)
        EXPECT_EQ(answer.status, 200) << answer.text;
    EXPECT_EQ(server.waitForExit(30), 0) << server.log();
    EXPECT_NE(server.log().find("stopped"), std::string::npos);
}

// Six account creations keep the hashing slot busy while a raw socket sends two requests in one
// go. A raw socket is used because both must be on the wire before the first is answered.
TEST(Shutdown, ARequestAlreadyReadIsAnsweredBeforeTheStop) {
    SpawnedServer server(
        {true, {"--hash-slots", "1", "--hash-queue", "32", "--workers", "16", "--grace-seconds", "120"}});
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&] {
            ServerClient client = server.client();
            const std::string name = UniqueName("Busy");
            // These answers are not looked at: the requests are there as load.
            client.post("users", {{"user[name]", name},
                                  {"user[email]", name + "@example.org"},
                                  {"user[password]", "long enough 1"},
                                  {"user[password_confirmation]", "long enough 1"},
                                  {"method", "CREATE_ACCOUNT"}});
            ++answered;
        });
    // two requests sent at once on one connection: the second is read before the stop, waiting
    // behind the first, which waits for the hashing slot
    const std::string name = UniqueName("Piped");
    const std::string body = FormEncode({{"user[name]", name},
                                         {"user[email]", name + "@example.org"},
                                         {"user[password]", "long enough 1"},
                                         {"user[password_confirmation]", "long enough 1"},
                                         {"method", "CREATE_ACCOUNT"}});
    // The second request starts directly after the first one's body, so Content-Length must be
    // exact. The first does not ask to close the connection, which would leave the second without
    // an answer.
    const std::string piped = "POST /api/v2/users HTTP/1.1\r\nHost: x\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body +
                              "GET /api/v2/block_game_high_scores HTTP/1.1\r\nHost: x\r\n\r\n";
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    timeval wait{60, 0};
    // Without a limit the reading loop below would hang for good if the server left the connection
    // open and silent.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ASSERT_EQ(send(fd, piped.data(), piped.size(), MSG_NOSIGNAL), static_cast<ssize_t>(piped.size()));
    while (answered == 0)
        std::this_thread::yield();
    server.signal(SIGTERM);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    for (auto& thread : threads)
        thread.join();
    // The text holds both answers one after the other, so the first status line stands at position
    // 0.
    EXPECT_EQ(text.rfind("HTTP/1.1 200", 0), 0u) << text;
    // The GET carries no token, so 401 is its proper answer; that it came at all is what counts.
    EXPECT_NE(text.find("HTTP/1.1 401", 1), std::string::npos)
        << "the second request was not answered: " << text;
    EXPECT_EQ(server.waitForExit(30), 0) << server.log();
}

// Three times are set apart so that the cause of the exit is plain: a grace period of 1 second, a
// lock held for about 20 and a database timeout of 60. An exit within 10 seconds can come from the
// grace period alone.
TEST(Shutdown, TheGracePeriodBoundsAStopWhileARequestWaitsOnALock) {
    if (!SuiteOnPostgres()) GTEST_SKIP() << "a PostgreSQL lock";
    SpawnedServer server({false, {"--grace-seconds", "1", "--db-timeout-seconds", "60"}});
    ServerClient client = server.client();
    TestPlayer player = NewAccount(client, "locked out 1");
    // another session of the database holds the accounts table for a while
    const std::string url = std::getenv("ELEMORA_PG_URL");
    const std::string lockFile = server.folder() + "/locked";
    // psql runs the -c parts in order in one session: it opens a transaction, takes the lock,
    // creates the file, and then sleeps with the lock still held. The trailing '&' lets the shell
    // return at once.
    const std::string command =
        "psql -q -X '" + url + "' -c 'BEGIN' -c 'LOCK TABLE users IN ACCESS EXCLUSIVE MODE' -c \"\\! touch " +
        lockFile + "\" -c 'SELECT pg_sleep(20)' >/dev/null 2>&1 &";
    // A zero here says only that the shell started the command; whether the lock is held is told
    // by the file.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Waits up to 200 times 50 ms, ten seconds, for the lock.
    for (int i = 0; i < 200 && access(lockFile.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(access(lockFile.c_str(), F_OK), 0) << "psql did not take the lock";
    // Needs a thread of its own, as the call blocks while the table is locked. Its answer is
    // ignored, since none is expected.
    std::thread waiting([&] { client.post("sessions", {{"user[name]", player.name}}, player.token); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the request reaches the lock
    server.signal(SIGTERM);
    // stopped within the grace period and a little, not when the lock is given up
    EXPECT_EQ(server.waitForExit(10), 0) << server.log();
    EXPECT_NE(server.log().find("requests unanswered after the grace period"), std::string::npos)
        << server.log();
    // Joined after the server has exited, when the closed connection lets the client return.
    waiting.join();
    // Ends the sleeping session so that its lock does not hold up later tests. This query contains
    // the searched text itself, hence the exclusion of its own process id.
    std::system(
        ("psql -q -X '" + url +
         "' -c \"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query LIKE '%pg_sleep(20)%'"
         " AND pid <> pg_backend_pid()\" >/dev/null 2>&1")
            .c_str());
}

// SIGHUP ends a process by default. The guest created after the signal shows that the server still
// answers, beyond merely existing.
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

// Covers an empty path and a file name whose mode keeps the database in memory. The location is
// quoted because the shell would otherwise treat its '?' as a pattern.
TEST(Startup, ADatabaseWithoutAFileIsRefused) {
    for (const char* location : {"sqlite:", "sqlite:file:server.db?mode=memory"}) {
        const std::string binary = std::getenv("ELEMORA_SERVER_BINARY");
        const std::string command = binary + " --port 0 --db '" + location + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // system gives a wait status, which has to be unpacked first. Asking for exactly 1 also
        // keeps a missing program, which the shell reports as 127, from passing as a refusal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << location << " " << status;
    }
}

} // namespace

namespace {

// A throw-away database for a trial run: every connection of the server sees the one database,
// and nothing of it is left once the server has stopped.
TEST(Startup, AnInMemoryDatabaseServesEveryRequestAndLeavesNothingBehind) {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/elemora-tmpdir.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string tmpdir = pattern;
    const char* before = std::getenv("TMPDIR");
    // Copied, as the setenv below may invalidate the string getenv returned; the null check tells
    // an unset variable from an empty one.
    const std::string saved = before ? before : "";
    // The server inherits the environment when it is spawned, so the variable is changed just
    // around that and put back for the tests that follow.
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
    // Must be checked before the signal: it proves that the database was in this folder, without
    // which finding the folder empty later would mean nothing.
    EXPECT_FALSE(std::filesystem::is_empty(tmpdir)) << "the database lives under TMPDIR while it runs";
    EXPECT_FALSE(std::filesystem::exists(server.databaseFile())) << "nothing goes to the usual file";
    server.signal(SIGTERM);
    // The folder is looked at after the exit, when the server has had its chance to clean up.
    EXPECT_EQ(server.waitForExit(30), 0) << server.log();
    EXPECT_TRUE(std::filesystem::is_empty(tmpdir)) << "the database went with the server";
    std::filesystem::remove_all(tmpdir);
}

} // namespace
