/*
 * Starts a server of its own for each test, sends it requests and reads its log back, to hold that
 * a request leaves one line, without secrets or raw invalid bytes, and with the time of the answer
 * alone. The line may come after the answer, so the log is polled, up to 100 times 20 ms apart,
 * before it is checked. Request lines are recognised by their text: method and path between
 * spaces, and a time ending in "ms".
 */
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(AccessLog, OneLinePerRequestWithoutSecrets) {
    SpawnedServer server({});
    ServerClient client = server.client();
    TestPlayer player = NewAccount(client, "secret password 9");
    const std::string email = player.name + "@example.org";
    EXPECT_EQ(client.post("sessions", {{"user[name]", player.name}, {"user[password]", "secret password 9"}})
                  .status,
              200);
    EXPECT_EQ(client.post("sessions", {{"user[name]", player.name}}, player.token).status, 200);
    EXPECT_EQ(client.post("password_resets", {{"password_reset[email]", email}}).status, 200);
    httplib::Client browser("127.0.0.1", server.port());
    // A made-up token with the 64 characters of a real one. The page answers 200 for it, and the
    // log must show the path without its query.
    const std::string resetToken(64, 'b');
    auto page = browser.Get(("/password_reset?token=" + resetToken).c_str());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->get_header_value("X-Request-Id").empty());
    EXPECT_EQ(client.get("no_such_path\x01", player.token).status, 400); // not even HTTP: logged too

    // a line is written once its answer has gone out: wait for the last
    std::string log = server.log();
    for (int i = 0; i < 100 && log.find(" GET /no_such_path") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log = server.log();
    }
    for (const std::string& secret : {player.token, std::string("secret password 9"), email, resetToken})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    int requests = 0;
    bool sawSignIn = false, sawPage = false;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 2 || line.compare(line.size() - 2, 2, "ms") != 0) continue;
        ++requests;
        sawSignIn |= line.find(" POST /api/v2/sessions 200 ") != std::string::npos;
        sawPage |= line.find(" GET /password_reset 200 ") != std::string::npos;
    }
    // One for the new account, two sign-ins, the reset request, the page and the malformed path.
    EXPECT_EQ(requests, 6) << log;
    EXPECT_TRUE(sawSignIn) << log;
    EXPECT_TRUE(sawPage) << log;
}

TEST(AccessLog, BytesThatAreNotTextAreEscaped) {
    SpawnedServer server({});
    // sent as raw bytes: a valid "é" and an invalid 0xff
    const std::string request = "GET /caf\xc3\xa9/\xff/end HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // MSG_NOSIGNAL turns a closed connection into a failed send instead of a SIGPIPE that would
    // end the test program.
    ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    char answer[4096];
    while (recv(fd, answer, sizeof answer, 0) > 0) {
    }
    close(fd);
    std::string line;
    for (int i = 0; i < 100 && line.empty(); ++i) {
        std::istringstream lines(server.log());
        for (std::string each; std::getline(lines, each);)
            if (each.find("/end ") != std::string::npos) line = each;
        if (line.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The two bytes of the valid character stay as they are; 0xff becomes the four characters
    // \xff.
    EXPECT_NE(line.find(" /caf\xc3\xa9/\\xff/end "), std::string::npos) << line;
    EXPECT_EQ(line.find('\xff'), std::string::npos);
}

TEST(AccessLog, TheTimeOfAnAnswerLeavesOutTheIdleTimeBeforeIt) {
    SpawnedServer server({});
    httplib::Client kept("127.0.0.1", server.port());
    kept.set_keep_alive(true);
    ASSERT_TRUE(kept.Get("/api/v2/block_game_high_scores"));
    // the connection idles a while before its second request
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The search below wants a space right after the path, so it finds this line only if the query
    // is left out of the log.
    ASSERT_TRUE(kept.Get("/api/v2/block_game_high_scores?second"));
    std::vector<double> times;
    for (int i = 0; i < 100 && times.size() < 2; ++i) {
        // The whole log is read again each round, so times from the round before would count
        // twice.
        times.clear();
        std::istringstream lines(server.log());
        for (std::string line; std::getline(lines, line);)
            if (line.find(" GET /api/v2/block_game_high_scores ") != std::string::npos)
                times.push_back(std::stod(line.substr(line.rfind(' ') + 1)));
        if (times.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(times.size(), 2u) << server.log();
    // If the 1500 ms of idling were counted, the second time would be above this limit.
    EXPECT_LT(times[1], 1000.0) << server.log();
}

} // namespace
