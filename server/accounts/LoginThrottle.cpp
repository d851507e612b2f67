#include "server/accounts/LoginThrottle.h"

namespace server {

namespace {

bool Over(Transaction& tx, const std::string& key, std::int64_t limit, std::int64_t now) {
    auto row =
        tx.queryOne("SELECT failures, window_start FROM login_failures WHERE throttle_key = $1", {key});
    return row && row->int64(1) + LoginThrottle::windowSeconds > now && row->int64(0) >= limit;
}

void Count(Transaction& tx, const std::string& key, std::int64_t now) {
    tx.query(
        "INSERT INTO login_failures (throttle_key, window_start, failures) VALUES ($1, $2, 1)"
        " ON CONFLICT (throttle_key) DO UPDATE SET"
        " failures = CASE WHEN login_failures.window_start > $3 THEN login_failures.failures + 1 ELSE 1 END,"
        " window_start = CASE WHEN login_failures.window_start > $3 THEN login_failures.window_start"
        " ELSE excluded.window_start END",
        {key, now, now - LoginThrottle::windowSeconds});
}

} // namespace

bool LoginThrottle::blocked(Transaction& tx, const std::string& nameKey, const std::string& address,
                            std::int64_t now) {
    return Over(tx, "name:" + nameKey, failuresPerName, now) ||
           Over(tx, "addr:" + address, failuresPerAddress, now);
}

void LoginThrottle::recordFailure(Transaction& tx, const std::string& nameKey, const std::string& address,
                                  std::int64_t now) {
    Count(tx, "name:" + nameKey, now);
    Count(tx, "addr:" + address, now);
}

} // namespace server
