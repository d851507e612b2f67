/*
 * Keeps a count per key in login_failures, in fixed windows that open at the first take: the
 * amount is added first and taken back if the total passes the limit.
 */
#include "server/accounts/UsageQuota.h"

#include <algorithm>

namespace server {

bool UsageQuota::take(Transaction& tx, const std::string& key, std::int64_t limit, std::int64_t windowSeconds,
                      std::int64_t now, int& retryAfter, std::int64_t amount) {
    // Zero or less means no quota, and nothing is counted.
    if (limit <= 0) return true;
    // one upsert: its row lock orders concurrent takers, so together they cannot pass the limit
    auto row = tx.queryOne(
        "INSERT INTO login_failures (throttle_key, window_start, failures) VALUES ($1, $2, $4)"
        " ON CONFLICT (throttle_key) DO UPDATE SET"
        " failures = CASE WHEN login_failures.window_start > $3 THEN login_failures.failures + $4 ELSE $4 "
        "END,"
        " window_start = CASE WHEN login_failures.window_start > $3 THEN login_failures.window_start"
        " ELSE excluded.window_start END RETURNING failures, window_start",
        {key, now, now - windowSeconds, amount});
    // With a limit of 5 and 4 used, taking 2 returns 6: refused, and the update below brings the
    // count back to 4.
    if (!row || row->int64(0) <= limit) return true;
    tx.query("UPDATE login_failures SET failures = failures - $2 WHERE throttle_key = $1", {key, amount});
    retryAfter = static_cast<int>(std::max<std::int64_t>(1, row->int64(1) + windowSeconds - now));
    return false;
}

} // namespace server
