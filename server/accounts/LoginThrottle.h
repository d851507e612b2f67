#pragma once

#include "server/storage/Database.h"

#include <cstdint>
#include <string>

namespace server {

// Failed sign-ins counted in the database, so that every server process sees the same counts:
// per (name, address), so a stranger guessing a public name locks out only their own address,
// never the owner on their own device; and per address, so one address cannot guess its way
// through many names. A password guess takes its place in the counts before the hash is checked
// (one statement per key, so concurrent guesses cannot pass the limit together) and gives it back
// when the password was right. Failed session resumes count per address only.
struct LoginThrottle {
    static constexpr std::int64_t windowSeconds = 15 * 60;
    static constexpr std::int64_t failuresPerName = 10; // per name from one address
    static constexpr std::int64_t failuresPerAddress = 50;

    // Counts a guess for the name and the address; false (counting nothing, and the seconds until
    // the guess may be made again in `retryAfter`) when either is over its limit.
    static bool reserve(Transaction& tx, const std::string& nameKey, const std::string& address,
                        std::int64_t now, int& retryAfter);
    // Gives back a guess that turned out right (or was never checked).
    static void release(Transaction& tx, const std::string& nameKey, const std::string& address);
    // A completed password reset: the name's counts from every address are forgotten.
    static void forgetName(Transaction& tx, const std::string& nameKey);

    // Seconds until the address may try again; 0 when it is not blocked.
    static int addressBlocked(Transaction& tx, const std::string& address, std::int64_t now);
    static void recordAddressFailure(Transaction& tx, const std::string& address, std::int64_t now);
};

} // namespace server
