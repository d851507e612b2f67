#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests and benchmarks: one thread per connection,
// Nagle's algorithm off, every answer closes its connection.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testing_http {

struct Request {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The value of the first header of that name (case-insensitive), or empty.
    std::string Header(std::string_view name) const;
};

struct Response {
    int status = 200;
    std::string reason = "OK";
    std::string body;
    std::string contentType = "application/json";
    // Held back this long before answering (or until the server stops).
    double delaySeconds = 0;
};

class LoopbackHttpServer {
public:
    using Handler = std::function<Response(const Request&)>;

    // The handler runs on the connection's thread; several may run at once.
    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(std::string_view path) const;
    int RequestsServed() const { return served_; }

    // A port on 127.0.0.1 on which nothing listens.
    static int ClosedPort();

private:
    void acceptLoop();
    void serve(int connection);
    bool waitUnlessStopped(double seconds);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> served_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// Decodes an application/x-www-form-urlencoded body ("+" and "%XX").
std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view body);

} // namespace testing_http
