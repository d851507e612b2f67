/*
 * Takes one unit from a per-account quota whose 24-hour window opens with a first record, not at
 * midnight.
 */
#include "server/accounts/DailyRecordRoom.h"

#include "server/accounts/UsageQuota.h"

#include <string>

namespace server {

bool DailyRecordRoom(Transaction& tx, std::int64_t userId, std::int64_t now, int perDay) {
    int wait = 0;
    return UsageQuota::take(tx, "records:" + std::to_string(userId), perDay, 24 * 60 * 60, now, wait);
}

} // namespace server
