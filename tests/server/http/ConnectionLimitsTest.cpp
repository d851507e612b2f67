#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// A raw TCP connection from a chosen loopback address (the server sees it as that peer).
class RawConnection {
public:
    RawConnection(int port, const std::string& from = "127.0.0.1", int waitSeconds = 10) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        timeval wait{waitSeconds, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawConnection() { close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(const std::string& text) {
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // Everything the server sends until it closes (or 10 s pass).
    std::string receive() {
        std::string text;
        char buffer[4096];
        for (;;) {
            ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
            if (got == 0) closedByServer_ = true;
            if (got <= 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
            if (text.find("\r\n\r\n") != std::string::npos && closesAfter(text)) break;
        }
        return text;
    }
    bool connected() const { return connected_; }
    int fd() const { return fd_; }
    // The server closed the connection (rather than the wait running out).
    bool closedByServer() const { return closedByServer_; }
    // Everything until the server closes, however many answers (or the wait runs out).
    std::string receiveAll() {
        std::string text;
        char buffer[4096];
        for (;;) {
            ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
            if (got == 0) closedByServer_ = true;
            if (got <= 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

private:
    static bool closesAfter(const std::string& text) {
        auto length = text.find("Content-Length: ");
        auto end = text.find("\r\n\r\n");
        if (length == std::string::npos) return false;
        return text.size() >= end + 4 + std::stoul(text.substr(length + 16));
    }
    int fd_ = -1;
    bool connected_ = false;
    bool closedByServer_ = false;
};

std::string Get(const std::string& version = "1.1") {
    return "GET /api/v2/block_game_high_scores HTTP/" + version + "\r\nHost: x\r\nConnection: close\r\n\r\n";
}

std::string KeepAliveGet() {
    return "GET /api/v2/block_game_high_scores HTTP/1.1\r\nHost: x\r\n\r\n";
}

std::string PostHeader(std::size_t length) {
    return "POST /api/v2/block_game_records HTTP/1.1\r\nHost: x\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(length) + "\r\n\r\n";
}

TEST(Connections, CapsPerAddressAndOverallRefuseTheSurplusAndRecover) {
    // the silent connections must outlast a slow machine's test: the header time is not what is tested
    SpawnedServer server(
        {true, {"--max-connections", "24", "--max-connections-per-address", "8", "--header-seconds", "120"}});
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 8; ++i)
        idle.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
    // the ninth from that address is closed at once, another address is served
    RawConnection ninth(server.port(), "127.0.0.2");
    ninth.send(Get());
    EXPECT_EQ(ninth.receive(), "");
    RawConnection other(server.port(), "127.0.0.1");
    other.send(Get());
    // read until the server closes it: its place is free again before the rest fill the server
    EXPECT_NE(other.receiveAll().find("HTTP/1.1 401"), std::string::npos);
    EXPECT_TRUE(other.closedByServer());
    // all 24 taken by three addresses: nobody else gets in
    for (const char* from : {"127.0.0.3", "127.0.0.4"})
        for (int i = 0; i < 8; ++i)
            idle.push_back(std::make_unique<RawConnection>(server.port(), from));
    RawConnection surplus(server.port(), "127.0.0.1");
    surplus.send(Get());
    EXPECT_EQ(surplus.receive(), "");
    idle.clear();
    // room again once the server has seen them go (which takes a while on a loaded machine)
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (answer.empty() && std::chrono::steady_clock::now() < deadline) {
        RawConnection again(server.port(), "127.0.0.2");
        again.send(Get());
        answer = again.receive();
        if (answer.empty()) usleep(20000);
    }
    EXPECT_NE(answer.find("HTTP/1.1 401"), std::string::npos) << answer;
}

TEST(Connections, StalledBodiesShareABoundedBudget) {
    SpawnedServer server({true, {"--body-memory-mb", "2"}});
    const std::string header =
        "POST /api/v2/block_game_records HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 1000000\r\n\r\n";
    RawConnection first(server.port()), second(server.port());
    ASSERT_TRUE(first.send(header + "method=mass"));
    ASSERT_TRUE(second.send(header + "method=mass"));
    // two stalled megabyte bodies hold the budget: a third is refused before its body is read (the
    // server may not have read both headers yet: a third that was let in is dropped and sent again)
    std::string refused;
    for (int i = 0; i < 20 && refused.empty(); ++i) {
        RawConnection third(server.port(), "127.0.0.1", 1);
        ASSERT_TRUE(third.send(header));
        refused = third.receive();
    }
    EXPECT_NE(refused.find("HTTP/1.1 503"), std::string::npos) << refused;
    // requests without a body still pass
    RawConnection light(server.port());
    light.send(Get());
    EXPECT_NE(light.receive().find("HTTP/1.1 401"), std::string::npos);
}

TEST(Connections, HttpVersionsAndOversizedHeaders) {
    ServerClient client;
    SpawnedServer server({});
    RawConnection old(server.port());
    old.send(Get("1.0"));
    EXPECT_EQ(old.receive().rfind("HTTP/1.0 401", 0), 0u);
    RawConnection big(server.port());
    big.send("GET /api/v2/block_game_high_scores HTTP/1.1\r\nHost: x\r\nX-Padding: " +
             std::string(16 * 1024, 'p') + "\r\n\r\n");
    EXPECT_EQ(big.receive().rfind("HTTP/1.1 431", 0), 0u);
}

TEST(Connections, OneAddressHoldsOnlyItsShareOfTheBodyBudget) {
    // 16 MiB together: one address may hold 1 MiB of announced bodies
    SpawnedServer server({true, {"--body-memory-mb", "16"}});
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < 17; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.9", 2));
        ASSERT_TRUE(stalled.back()->send(PostHeader(1 << 20) + "method=mass"));
    }
    // the flooding address's second body is refused, another address still writes
    std::string refused;
    for (int i = 0; i < 20 && refused.empty(); ++i) {
        RawConnection more(server.port(), "127.0.0.9", 1);
        ASSERT_TRUE(more.send(PostHeader(1 << 20)));
        refused = more.receive();
    }
    EXPECT_NE(refused.find("HTTP/1.1 503"), std::string::npos) << refused;
    RawConnection player(server.port(), "127.0.0.1");
    ASSERT_TRUE(player.send(PostHeader(8) + "method=x"));
    EXPECT_NE(player.receive().find("HTTP/1.1 401"), std::string::npos); // read and answered: no token
}

TEST(Connections, SlowHeadersAndStalledBodiesAreCut) {
    SpawnedServer server({true, {"--header-seconds", "1"}});
    struct Case {
        const char* what;
        std::string sent;
        const char* answer; // the start of the answer, or "" for a close without one
    };
    const std::vector<Case> cases = {
        {"a connection that sends nothing", "", ""},
        {"a header that stops half-way", "GET /api/v2/block_game_high_scores HTTP/1.1\r\nHost", ""},
        {"a body that never comes", PostHeader(1000) + "method=", ""},
    };
    for (const Case& test : cases) {
        RawConnection slow(server.port(), "127.0.0.1", 20);
        if (!test.sent.empty()) {
            ASSERT_TRUE(slow.send(test.sent));
        }
        const std::string answer = slow.receive();
        EXPECT_TRUE(slow.closedByServer()) << test.what;
        EXPECT_EQ(answer.substr(0, std::string(test.answer).size()), test.answer)
            << test.what << ": " << answer;
    }
}

TEST(Connections, WhenFullAnIdleKeptAliveConnectionMakesRoom) {
    // kept-alive connections outlast a slow machine's test: only the eviction may close one
    SpawnedServer server(
        {true, {"--max-connections", "16", "--max-connections-per-address", "16", "--idle-seconds", "300"}});
    std::vector<std::unique_ptr<RawConnection>> kept;
    for (int i = 0; i < 16; ++i) {
        kept.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.12"));
        ASSERT_TRUE(kept.back()->send(KeepAliveGet()));
        char first[16] = {};
        ASSERT_GT(recv(kept.back()->fd(), first, sizeof first - 1, 0), 0); // answered, then kept open
    }
    // full of idle connections: a player still gets in, and the longest idle one went
    RawConnection player(server.port(), "127.0.0.1");
    ASSERT_TRUE(player.send(Get()));
    EXPECT_NE(player.receive().find("HTTP/1.1 401"), std::string::npos);
    // one idle connection was closed (the longest idle: which one that is, the server decides)
    int closed = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (closed == 0 && std::chrono::steady_clock::now() < deadline) {
        for (auto& connection : kept) {
            char buffer[4096];
            ssize_t got;
            while ((got = recv(connection->fd(), buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
            }
            closed += got == 0;
        }
        if (closed == 0) usleep(20000);
    }
    EXPECT_EQ(closed, 1);
}

} // namespace
