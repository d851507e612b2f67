#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Speaks real HTTP to the servers under test, alternating between them when there are several
// (they share one database, so any of them must give the same answers).
struct Answer {
    int status = 0;
    nlohmann::json body;
    std::string text;
    std::string retryAfter; // the Retry-After header, when sent
};

using Fields = std::vector<std::pair<std::string, std::string>>;

class ServerClient {
public:
    ServerClient();
    explicit ServerClient(int port) : ports_{port} {}
    ServerClient(const ServerClient& other) : ports_(other.ports_) {}
    Answer post(const std::string& path, const Fields& fields, const std::string& token = "");
    Answer postRaw(const std::string& path, const std::string& body, const std::string& token = "",
                   const std::string& contentType = "application/x-www-form-urlencoded");
    Answer get(const std::string& path, const std::string& token = "");
    // A post with a request key (the Idempotency-Key header).
    Answer postKeyed(const std::string& path, const Fields& fields, const std::string& token,
                     const std::string& key);
    // A post from another loopback address (127.0.0.2, ...): the server sees another peer.
    Answer postFrom(const std::string& fromAddress, const std::string& path, const Fields& fields,
                    const std::string& token = "");
    std::size_t serverCount() const { return ports_.size(); }

private:
    std::vector<int> ports_;
    std::atomic<std::size_t> next_{0};
};

std::string FormEncode(const Fields& fields);

// The test clock shared with the servers (unix seconds); garden tests move it forward.
std::int64_t ClockNow();
void ClockAdvance(std::int64_t seconds);

// The outbox folder of the servers.
std::string Outbox();
// The mails in `folder` once it holds at least `count` (they are written just after the answer),
// or what it holds after 10 s.
std::vector<std::string> WaitForMails(const std::string& folder, std::size_t count);
