/*
 * Keeps counts as rows of login_failures, one per key, each with a fixed window that opens at its
 * first count. A password guess is counted under two keys before its hash is checked, and release
 * takes both counts back when the guess was right or never checked. Session resumes use the
 * address row alone: addressBlocked only reads it, and recordAddressFailure adds to it after a
 * refusal.
 */
#include "server/accounts/LoginThrottle.h"

#include <algorithm>

namespace server {

namespace {

// a name key never holds a line break (names are clean text), so it ends the name's part of a key
std::string NamePrefix(const std::string& nameKey) {
    return "name:" + nameKey + "\n";
}

std::string NameKey(const std::string& nameKey, const std::string& address) {
    return NamePrefix(nameKey) + address;
}

std::string AddressKey(const std::string& address) {
    return "addr:" + address;
}

// Never below 1, so a refusal always carries a wait and addressBlocked can keep 0 for "not
// blocked". A window opened at 1000 and asked about at 1300 gives 600.
int SecondsLeft(std::int64_t windowStart, std::int64_t now) {
    return static_cast<int>(std::max<std::int64_t>(1, windowStart + LoginThrottle::windowSeconds - now));
}

struct Counted {
    std::int64_t failures = 0;
    std::int64_t windowStart = 0;
};

// One upsert: the row lock it takes orders concurrent guesses, so each sees its own count.
Counted Count(Transaction& tx, const std::string& key, std::int64_t now) {
    // With now at 10000, $3 is 9100: a row whose window opened at 9101 gains one, while a row
    // opened at 9100 starts over with a count of 1 and a window from 10000.
    auto row = tx.queryOne(
        "INSERT INTO login_failures (throttle_key, window_start, failures) VALUES ($1, $2, 1)"
        " ON CONFLICT (throttle_key) DO UPDATE SET"
        " failures = CASE WHEN login_failures.window_start > $3 THEN login_failures.failures + 1 ELSE 1 END,"
        " window_start = CASE WHEN login_failures.window_start > $3 THEN login_failures.window_start"
        " ELSE excluded.window_start END RETURNING failures, window_start",
        {key, now, now - LoginThrottle::windowSeconds});
    return row ? Counted{row->int64(0), row->int64(1)} : Counted{};
}

// Leaves the window's start alone, and the condition keeps a count from going below zero.
void Uncount(Transaction& tx, const std::string& key) {
    tx.query("UPDATE login_failures SET failures = failures - 1 WHERE throttle_key = $1 AND failures > 0",
             {key});
}

} // namespace

bool LoginThrottle::reserve(Transaction& tx, const std::string& nameKey, const std::string& address,
                            std::int64_t now, int& retryAfter) {
    const Counted byName = Count(tx, NameKey(nameKey, address), now);
    const Counted byAddress = Count(tx, AddressKey(address), now);
    // The counts already include this guess, so the tenth for a name from one address passes and
    // the eleventh is refused.
    const bool nameOver = byName.failures > failuresPerName;
    const bool addressOver = byAddress.failures > failuresPerAddress;
    if (!nameOver && !addressOver) return true;
    // When both limits are passed the longer wait is given, as the next guess must clear both.
    retryAfter = std::max(nameOver ? SecondsLeft(byName.windowStart, now) : 0,
                          addressOver ? SecondsLeft(byAddress.windowStart, now) : 0);
    // over a limit: this guess is not taken, so it does not count either
    Uncount(tx, NameKey(nameKey, address));
    Uncount(tx, AddressKey(address));
    return false;
}

void LoginThrottle::release(Transaction& tx, const std::string& nameKey, const std::string& address) {
    Uncount(tx, NameKey(nameKey, address));
    Uncount(tx, AddressKey(address));
}

void LoginThrottle::forgetName(Transaction& tx, const std::string& nameKey) {
    const std::string prefix = NamePrefix(nameKey);
    tx.query("DELETE FROM login_failures WHERE substr(throttle_key, 1, $2) = $1",
             {prefix, static_cast<std::int64_t>(prefix.size())});
}

int LoginThrottle::addressBlocked(Transaction& tx, const std::string& address, std::int64_t now) {
    auto row = tx.queryOne("SELECT failures, window_start FROM login_failures WHERE throttle_key = $1",
                           {AddressKey(address)});
    // Nothing has been counted for this try yet, so 50 earlier failures already block, whereas
    // reserve compares a count that includes its own guess.
    if (!row || row->int64(1) + windowSeconds <= now || row->int64(0) < failuresPerAddress) return 0;
    return SecondsLeft(row->int64(1), now);
}

void LoginThrottle::recordAddressFailure(Transaction& tx, const std::string& address, std::int64_t now) {
    Count(tx, AddressKey(address), now);
}

} // namespace server
