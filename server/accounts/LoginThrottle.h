#pragma once

#include "server/storage/Database.h"

#include <cstdint>
#include <string>

namespace server {

// Failed sign-ins counted per name and per address in the database, so that every server
// process sees the same counts.
struct LoginThrottle {
    static constexpr std::int64_t windowSeconds = 15 * 60;
    static constexpr std::int64_t failuresPerName = 10;
    static constexpr std::int64_t failuresPerAddress = 50;

    static bool blocked(Transaction& tx, const std::string& nameKey, const std::string& address,
                        std::int64_t now);
    static void recordFailure(Transaction& tx, const std::string& nameKey, const std::string& address,
                              std::int64_t now);
};

} // namespace server
