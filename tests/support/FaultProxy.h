#pragma once
// A loopback HTTP/1.1 proxy for tests, standing between a client (the game, a test's own client)
// and a real local elemora-server, that misbehaves on purpose the way a real network does.
//
//   testsupport::FaultProxy proxy(server.Port());
//   proxy.Add({"water_plant", testsupport::Fault::CutAnswer});
//   // point the game at proxy.Address(); its next water_plant reaches the server, which applies
//   // it, and the game sees the connection close with no answer.
//
// Each rule is used once, by the first later request whose target contains its `path` (an empty
// path matches any), rules in the order they were added; a request no rule matches passes. Every
// request is forwarded on a fresh connection to the server; the client's connection is kept open
// between requests (keep-alive) unless a fault closes it, so a client that reuses connections
// meets the faults on a reused one. Standard library and POSIX sockets only; one thread per client
// connection. Content-Length bodies only (what the game and the server send).
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

enum class Fault {
    Pass,         // forwarded, the answer sent back
    Delay,        // waits `delayMs`, then as Pass
    Drop,         // the client's connection closed before anything reaches the server
    CutAnswer,    // the server handles it; the client's connection closes with no answer
    ReplaceBody,  // the server's status and headers, `body` instead of its body
    TruncateBody, // the server's headers and the first `keepBytes` bytes of its body, then closed
    HoldAnswer,   // the server handles it; its answer waits until Release()
};

struct FaultRule {
    FaultRule() = default;
    FaultRule(std::string path_, Fault fault_, int delayMs_ = 0, std::string body_ = "",
              std::size_t keepBytes_ = 0)
        : path(std::move(path_)), fault(fault_), delayMs(delayMs_), body(std::move(body_)),
          keepBytes(keepBytes_) {}

    std::string path; // part of the request target ("block_game_profiles/water_plant"); empty: any
    Fault fault = Fault::Pass;
    int delayMs = 0;
    std::string body;          // ReplaceBody
    std::size_t keepBytes = 0; // TruncateBody; 0 keeps half the body
};

struct SeenRequest {
    std::string method, target, body;
    std::vector<std::pair<std::string, std::string>> headers;
    Fault fault = Fault::Pass;
    int status = 0; // the server's status; 0 when it was not reached or did not answer
    // The value of header `name` (any case); empty when absent.
    std::string Header(const std::string& name) const;
};

class FaultProxy {
public:
    explicit FaultProxy(int serverPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Later requests go to this port (a restarted server).
    void Retarget(int serverPort);

    void Add(FaultRule rule);
    void ClearRules();
    // Sends every held answer (and lets later HoldAnswer rules hold again).
    void Release();
    std::size_t HeldCount() const;

    // Every request the proxy read, in arrival order.
    std::vector<SeenRequest> Seen() const;
    // How many requests whose target contains `path` the proxy read.
    int Count(const std::string& path) const;
    // How many of them reached the server and got an answer from it.
    int Answered(const std::string& path) const;

private:
    void acceptLoop();
    void serve(int client);
    FaultRule takeRule(const std::string& target);
    void record(SeenRequest seen);
    void setStatus(std::size_t index, int status);

    int listener_ = -1;
    int port_ = 0;
    int serverPort_ = 0;
    bool stopping_ = false;
    std::size_t held_ = 0;
    unsigned long releases_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<FaultRule> rules_;
    std::vector<SeenRequest> seen_;
    std::vector<int> clients_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

} // namespace testsupport
