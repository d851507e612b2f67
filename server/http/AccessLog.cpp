/*
 * Writes the request log to standard output and error lines to standard error, each with a cap per
 * second. Both writers pass foreign text through OneLine, so a request cannot start a log line of
 * its own. Each object counts under its own mutex, so threads may share it.
 */
#include "server/http/AccessLog.h"

#include <cstdio>
#include <ctime>
#include <iostream>

namespace server {

// The dots come on top of `limit`: 20 bytes with a limit of 16 give 19.
std::string OneLine(std::string_view text, std::size_t limit) {
    std::string out(text.substr(0, limit));
    // The unsigned cast keeps UTF-8 bytes from 0x80 up, which would be negative in a signed char
    // and be blanked.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (text.size() > limit) out += "...";
    return out;
}

void ErrorLog::write(const std::string& line) {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::lock_guard lock(mutex_);
    if (now != second_) {
        second_ = now;
        written_ = 0;
    }
    // With a cap of 5, eight lines in one second give five written and three counted; the next
    // line that passes, however much later, reports the three.
    if (written_ >= perSecond_) {
        ++dropped_;
        return;
    }
    ++written_;
    std::cerr << OneLine(line, 600);
    if (dropped_ > 0) std::cerr << " (and " << dropped_ << " more such lines not written)";
    std::cerr << "\n";
    dropped_ = 0;
}

void AccessLog::write(std::uint64_t requestId, std::string_view method, std::string_view target, int status,
                      std::chrono::steady_clock::duration latency) {
    const auto wall = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    // Without a '?' find() gives npos and the whole target stays.
    const std::string path = OneLine(target.substr(0, target.find('?')), 200);
    const double ms = std::chrono::duration<double, std::milli>(latency).count();
    char line[640];
    std::snprintf(line, sizeof line, "%s %016llx %s %s %d %.1fms\n", stamp,
                  static_cast<unsigned long long>(requestId), OneLine(method, 16).c_str(),
                  path.empty() ? "-" : path.c_str(), status, ms);

    std::lock_guard lock(mutex_);
    // The first request of a new second reports what the previous one dropped, under its own time
    // stamp.
    if (seconds != second_) {
        if (dropped_ > 0)
            std::cout << stamp << " elemora-server: " << dropped_
                      << " requests in the last flood not logged\n";
        second_ = seconds;
        written_ = 0;
        dropped_ = 0;
    }
    if (written_ >= linesPerSecond_) {
        ++dropped_;
        return;
    }
    ++written_;
    std::cout << line << std::flush;
}

} // namespace server
