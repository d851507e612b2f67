#pragma once

#include "server/storage/Database.h"

#include <cstdint>

namespace server {

// Whether the account may store one more game today (counted by arrival, in the database, so across
// processes; the game's own clock in a record cannot widen it). Takes the place when there is one.
bool DailyRecordRoom(Transaction& tx, std::int64_t userId, std::int64_t now, int perDay);

} // namespace server
