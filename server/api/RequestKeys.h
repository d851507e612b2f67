#pragma once

#include "server/storage/Database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// A player's request that changes something may carry a key of the client's choosing (the
// Idempotency-Key header). Its answer is stored with the key in the transaction that made the
// change, so the same request sent again (its answer was lost) gets that answer and changes nothing.
namespace RequestKeys {

// Stored answers are kept at least this long; a client asks again within seconds or minutes.
constexpr std::int64_t keepSeconds = 2 * 24 * 3600;

// 1 to 64 letters, digits, '-' or '_'.
bool Valid(const std::string& key);

// Holds the player's row until the transaction ends, so two requests with one key run one after
// the other and the second finds the first's answer.
void LockPlayer(Transaction& tx, std::int64_t userId);

// The answer stored for the key, or nothing. A key stored for another path is refused (422).
std::optional<std::string> Find(Transaction& tx, std::int64_t userId, const std::string& key,
                                const std::string& path, std::int64_t now);

// Stores the answer and forgets the player's keys older than keepSeconds.
void Store(Transaction& tx, std::int64_t userId, const std::string& key, const std::string& path,
           const std::string& answer, std::int64_t now);

} // namespace RequestKeys

} // namespace server
