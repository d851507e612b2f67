#pragma once

#include "server/storage/Database.h"

#include <cstdint>
#include <string>

namespace server {

// Failed sign-ins counted per name and per address in the database, so that every server
// process sees the same counts. A password guess takes its place in the counts before the hash is
// checked (one statement per key, so concurrent guesses cannot pass the limit together) and
// gives it back when the password was right. Failed session resumes count per address only: a
// stranger's bogus tokens never lock the owner of a name out.
struct LoginThrottle {
    static constexpr std::int64_t windowSeconds = 15 * 60;
    static constexpr std::int64_t failuresPerName = 10;
    static constexpr std::int64_t failuresPerAddress = 50;

    // Counts a guess for the name and the address; false (counting nothing) when either is over its limit.
    static bool reserve(Transaction& tx, const std::string& nameKey, const std::string& address,
                        std::int64_t now);
    // Gives back a guess that turned out right (or was never checked).
    static void release(Transaction& tx, const std::string& nameKey, const std::string& address);

    static bool addressBlocked(Transaction& tx, const std::string& address, std::int64_t now);
    static void recordAddressFailure(Transaction& tx, const std::string& address, std::int64_t now);
};

} // namespace server
