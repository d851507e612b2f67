/*
 * Keeps one token bucket per address in memory and refuses a request when its bucket holds less
 * than one token. Refill is worked out from elapsed time on access, under one mutex, so no timer
 * is needed.
 */
#include "server/api/AddressRateLimit.h"

#include <algorithm>
#include <cmath>

namespace server {

bool AddressRateLimit::take(const std::string& address, std::int64_t nowMillis, int& retryAfterSeconds) {
    // A limit of zero or less turns limiting off.
    if (perMinute_ <= 0) return true;
    const double perMilli = perMinute_ / 60000.0;
    std::lock_guard lock(mutex_);
    if (nowMillis - lastSweep_ > 60000) {
        // full buckets carry no information: forget them, so the table holds only recent addresses
        for (auto it = buckets_.begin(); it != buckets_.end();)
            if (it->second.tokens + (nowMillis - it->second.updated) * perMilli >= perMinute_)
                it = buckets_.erase(it);
            else
                ++it;
        lastSweep_ = nowMillis;
    }
    auto [entry, fresh] = buckets_.try_emplace(address, Bucket{static_cast<double>(perMinute_), nowMillis});
    Bucket& bucket = entry->second;
    if (!fresh) {
        bucket.tokens = std::min<double>(perMinute_, bucket.tokens + (nowMillis - bucket.updated) * perMilli);
        bucket.updated = nowMillis;
    }
    if (bucket.tokens < 1) {
        // At 30 per minute a bucket holding 0.25 tokens lacks 0.75, which takes 1500 ms, so the
        // caller is told 2 seconds.
        retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / perMilli / 1000)));
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

} // namespace server
