#pragma once

#include "common/GameRecord.h"
#include "common/RecordBatch.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct ParsedRecord {
    common::GameRecord record;
    std::int32_t scoreHash = 0;
    std::string playedAt;              // "YYYY-MM-DD hh:mm:ss", the local time the game wrote
    std::map<std::string, int> combos; // chain and all-clear counts ("2", "3", "c_2", ...)
    std::size_t position = 0;          // its place in the batch, from 0
    std::uint64_t replayDigest = 0;    // of the verified replay's seed, settings and moves; 0 = none
};

struct RecordBatch {
    std::vector<ParsedRecord> accepted;
    int refused = 0;      // records that failed a check: not stored, not counted
    std::size_t size = 0; // records in the batch, accepted or refused
};

constexpr std::size_t maxRecordsPerBatch = common::kMaxRecordsPerBatch;
// A replay's text: an hour of play takes well under this.
constexpr std::size_t maxReplayLength = 256 * 1024;

// Reads the "block_game_records" text: a JSON array of game records. A text that is not such an
// array gives nothing and sets `error`; a record that is out of range, carries another account's
// id or fails its check value is refused on its own. With `anyUser` the account check is left to
// the caller.
std::optional<RecordBatch> ParseRecordBatch(std::string_view text, std::int32_t tokenCharSum,
                                            std::int64_t userId, std::string& error, bool anyUser = false);

} // namespace server
