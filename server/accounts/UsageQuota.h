#pragma once

#include "server/storage/Database.h"

#include <cstdint>
#include <string>

namespace server {

// How much of something a key (an address, an account) may do per window of time, counted in the
// database beside the sign-in throttle, so that the quota holds across every server process.
struct UsageQuota {
    // Takes `amount` from the key's quota of `limit` per `windowSeconds`. Over the limit nothing is
    // taken, and `retryAfter` says in how many seconds the window ends.
    static bool take(Transaction& tx, const std::string& key, std::int64_t limit, std::int64_t windowSeconds,
                     std::int64_t now, int& retryAfter, std::int64_t amount = 1);
};

} // namespace server
