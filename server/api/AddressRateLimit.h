#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// Requests per address and minute for the expensive paths (password hashing), kept in this
// process's memory: it protects this process's CPU and memory, so it need not be shared.
// A bucket of `perMinute` refills continuously; an address with an empty bucket is refused.
class AddressRateLimit {
public:
    explicit AddressRateLimit(int perMinute) : perMinute_(perMinute) {}

    // Takes one request from the address's bucket; false (and the seconds to wait) when it is empty.
    bool take(const std::string& address, std::int64_t nowMillis, int& retryAfterSeconds);

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t updated = 0;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::int64_t lastSweep_ = 0;
    int perMinute_;
};

} // namespace server
