#pragma once

#include "server/http/HttpTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
    int maxConnections = 768;          // open connections at once (below the common 1024 descriptors)
    int maxConnectionsPerAddress = 64; // from one peer address
    std::size_t bodyMemory = 64 << 20; // bytes all request bodies being read may hold together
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace server
