/*
 * Cleans and rate-limits the server's log lines. Methods, paths and error texts go through
 * OneLine, which steps over the bytes with Utf8Length. Each writer counts its lines within the
 * current second under its own mutex, and past the limit it only counts what it drops. ErrorLog
 * adds that count to its next written line, while AccessLog prints it as a separate line once a
 * request arrives in another second.
 */
#include "server/http/AccessLog.h"

#include <cstdio>
#include <ctime>
#include <iostream>

namespace server {

namespace {

// Bytes of the UTF-8 sequence starting at `at`, or 0 when they are not one (overlong forms,
// surrogates and values past U+10FFFF included).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
    // leads above 0xF4 would pass U+10FFFF.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // For these four leads the second byte decides: ED A0 80 would be the surrogate U+D800.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

} // namespace

std::string OneLine(std::string_view text, std::size_t limit) {
    // The cut counts bytes and may split a character, whose remaining bytes are then escaped: "aé"
    // with limit 2 gives "a\xc3...". Escapes and dots can make the result longer than the limit.
    const std::string_view kept = text.substr(0, limit);
    std::string out;
    out.reserve(kept.size());
    for (std::size_t at = 0; at < kept.size();) {
        const auto c = static_cast<unsigned char>(kept[at]);
        const std::size_t length = Utf8Length(kept, at);
        if (length == 0) {
            // not text: written as an escape, so the log stays valid UTF-8
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
            ++at;
        } else if (length == 1 && (c < 0x20 || c == 0x7f)) {
            out += ' ';
            ++at;
        } else {
            out.append(kept.substr(at, length));
            at += length;
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

void ErrorLog::write(const std::string& line) {
    // Only used to tell one second from the next, so the steady clock serves: setting the system
    // time does not disturb it.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::lock_guard lock(mutex_);
    if (now != second_) {
        second_ = now;
        written_ = 0;
    }
    if (written_ >= perSecond_) {
        ++dropped_;
        return;
    }
    ++written_;
    std::cerr << OneLine(line, 600);
    // The count outlives the change of second: with a limit of 5, eight lines in one second leave
    // 3 to be reported by the next line written.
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
    // The time goes into a local tm because this runs before the lock, where gmtime's shared
    // buffer could be overwritten by another thread.
    gmtime_r(&seconds, &utc);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    const std::string path = OneLine(target.substr(0, target.find('?')), 200);
    const double ms = std::chrono::duration<double, std::milli>(latency).count();
    char line[640];
    std::snprintf(line, sizeof line, "%s %016llx %s %s %d %.1fms\n", stamp,
                  static_cast<unsigned long long>(requestId), OneLine(method, 16).c_str(),
                  path.empty() ? "-" : path.c_str(), status, ms);

    std::lock_guard lock(mutex_);
    if (seconds != second_) {
        // Nothing runs on a timer, so this waits for the next request and bears that request's
        // time.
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
