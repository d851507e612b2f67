#pragma once

#include "server/http/HttpTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace server {

using RequestHandler = std::function<HttpResponse(const HttpRequest&)>;

struct HttpServerOptions {
    std::string bind = "127.0.0.1";
    unsigned short port = 3000;
    int ioThreads = 2;     // threads that read and write sockets
    int workerThreads = 4; // threads that run the request handlers; 0 runs them on the I/O threads
    std::size_t bodyLimit = 1 << 20;
    std::string tlsCertificate; // PEM chain; TLS when both are set
    std::string tlsKey;
    // open connections at once: an idle socket costs a few kilobytes on the event loop, so thousands
    // fit (the descriptor limit may lower it); when full, idle kept-alive connections go first
    int maxConnections = 16384;
    int maxConnectionsPerAddress = 64; // from one peer address
    std::size_t bodyMemory = 64 << 20; // bytes all request bodies being read may hold together
    int headerSeconds = 5; // a request's header must arrive within this from its first byte (and a body
                           // must start within it)
    int idleSeconds =
        30; // a kept-alive connection with no request is closed after this
            // peers (a load balancer) whose X-Forwarded-For names the player's address: its last entry, the
    // one the balancer added, is taken as the request's address; their connections are not capped
    // per address (the balancer carries many players')
    std::vector<std::string> trustedProxies;
    std::size_t bodyBytesPerSecond = 32 << 10; // slowest body accepted (after the header time)
};

// An HTTP/1.1 server with keep-alive on Boost.Beast. Sockets are served by a few I/O threads;
// each request runs on a worker pool so that a slow handler never stalls other connections.
class HttpServer {
public:
    HttpServer(HttpServerOptions options, RequestHandler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // The port actually bound (useful with port 0).
    unsigned short port() const;
    // Serves until `stop` or `shutdown` is called (from a signal handler thread, for example).
    void run();
    void stop();
    // Stops accepting, lets the requests in flight finish and be answered (at most `graceSeconds`),
    // then stops.
    void shutdown(int graceSeconds);
    // Requests still being answered when the grace period ran out (0 after a clean stop).
    int unfinished() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace server
