#pragma once
#include "common/GameRecord.h"
#include "rules/FinishedGame.h"

#include <string>
#include <string_view>

namespace puzzle {

// The record settings as the local store holds them.
RecordSettings RecordSettingsFromStore();

// The record of a finished game: its JSON text with the check value that binds it to `token`, and
// `playedAt` (the device's local time as it is written) as its time.
std::string WriteGameRecord(const FinishedGame& game, std::string_view token,
                            const common::RecordTime& playedAt);

} // namespace puzzle
