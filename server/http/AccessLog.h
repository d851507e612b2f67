#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

// The operator's log: one line per answered request on standard output,
//   "<UTC time> <request id> <method> <path> <status> <milliseconds>ms"
// with the path cut at its query (reset links carry a token there) and stripped of control
// characters; never a header, a form field or a body. A flood is not written line by line: past
// `linesPerSecond` the rest of that second is counted and reported in one line.
class AccessLog {
public:
    explicit AccessLog(int linesPerSecond = 500) : linesPerSecond_(linesPerSecond) {}

    void write(std::uint64_t requestId, std::string_view method, std::string_view target, int status,
               std::chrono::steady_clock::duration latency);

private:
    std::mutex mutex_;
    int linesPerSecond_;
    std::int64_t second_ = 0;
    int written_ = 0;
    std::int64_t dropped_ = 0;
};

// Error lines of one kind at most `perSecond` a second; the rest are counted and the count is
// written with the next line that passes (an outage must not flood the log).
class ErrorLog {
public:
    explicit ErrorLog(int perSecond = 5) : perSecond_(perSecond) {}
    void write(const std::string& line);

private:
    std::mutex mutex_;
    int perSecond_;
    std::int64_t second_ = 0;
    int written_ = 0;
    std::int64_t dropped_ = 0;
};

// A text made safe for one log line: control characters become spaces, bytes that are not UTF-8
// become "\xNN", at most `limit` bytes of the text are kept.
std::string OneLine(std::string_view text, std::size_t limit = 300);

} // namespace server
