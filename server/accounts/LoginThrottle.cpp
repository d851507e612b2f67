/*
 * Keeps one counter row per throttled key, with the prefixes name: and addr: holding the two kinds
 * apart in one table. A guess is counted by reserve and taken back by release, so what remains in
 * the rows are the failures. Rows are touched name first, then address, in both, which keeps
 * concurrent guesses from deadlocking on each other.
 */
#include "server/accounts/LoginThrottle.h"

namespace server {

namespace {

bool Over(Transaction& tx, const std::string& key, std::int64_t limit, std::int64_t now) {
    auto row =
        tx.queryOne("SELECT failures, window_start FROM login_failures WHERE throttle_key = $1", {key});
    // A missing row or a window that has run out blocks nothing, whatever its count.
    return row && row->int64(1) + LoginThrottle::windowSeconds > now && row->int64(0) >= limit;
}

// One upsert: the row lock it takes orders concurrent guesses, so each sees its own count.
std::int64_t Count(Transaction& tx, const std::string& key, std::int64_t now) {
    auto row = tx.queryOne(
        "INSERT INTO login_failures (throttle_key, window_start, failures) VALUES ($1, $2, 1)"
        " ON CONFLICT (throttle_key) DO UPDATE SET"
        " failures = CASE WHEN login_failures.window_start > $3 THEN login_failures.failures + 1 ELSE 1 END,"
        " window_start = CASE WHEN login_failures.window_start > $3 THEN login_failures.window_start"
        " ELSE excluded.window_start END RETURNING failures",
        {key, now, now - LoginThrottle::windowSeconds});
    return row ? row->int64(0) : 0;
}

void Uncount(Transaction& tx, const std::string& key) {
    // The guard keeps a count from going below zero when the row has meanwhile started a new
    // window.
    tx.query("UPDATE login_failures SET failures = failures - 1 WHERE throttle_key = $1 AND failures > 0",
             {key});
}

} // namespace

bool LoginThrottle::reserve(Transaction& tx, const std::string& nameKey, const std::string& address,
                            std::int64_t now) {
    const std::int64_t byName = Count(tx, "name:" + nameKey, now);
    const std::int64_t byAddress = Count(tx, "addr:" + address, now);
    // The counts already include this guess, hence <= here: the 10th for a name passes and the
    // 11th is refused. Over compares with >= because it adds nothing.
    if (byName <= failuresPerName && byAddress <= failuresPerAddress) return true;
    // over a limit: this guess is not taken, so it does not count either
    Uncount(tx, "name:" + nameKey);
    Uncount(tx, "addr:" + address);
    return false;
}

void LoginThrottle::release(Transaction& tx, const std::string& nameKey, const std::string& address) {
    Uncount(tx, "name:" + nameKey);
    Uncount(tx, "addr:" + address);
}

bool LoginThrottle::addressBlocked(Transaction& tx, const std::string& address, std::int64_t now) {
    return Over(tx, "addr:" + address, failuresPerAddress, now);
}

void LoginThrottle::recordAddressFailure(Transaction& tx, const std::string& address, std::int64_t now) {
    Count(tx, "addr:" + address, now);
}

} // namespace server
