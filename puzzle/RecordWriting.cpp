/*
 * Builds the JSON text of a finished game's record. RecordSettingsFromStore reads the player's
 * settings from the local store, and WriteGameRecord gathers a game's results and its settings in
 * one GameRecord, then signs it with the token.
 */
#include "puzzle/RecordWriting.h"

#include "engine/Store.h"

#include <cmath>

namespace puzzle {

RecordSettings RecordSettingsFromStore() {
    using engine::Store;
    // Values are matched by position, so this order must follow the fields of RecordSettings.
    return {Store::GetInt("user_id"), Store::GetString("score_version"), Store::GetString("mobile_control"),
            Store::GetString("platform"), Store::GetInt("current_skin")};
}

std::string WriteGameRecord(const FinishedGame& game, std::string_view token,
                            const common::RecordTime& playedAt) {
    common::GameRecord record;
    record.userId = game.settings.userId;
    record.score = game.score;
    record.speed = game.speed;
    record.clears = game.clears;
    record.difficulty = game.difficulty;
    // Whole seconds, rounded down: 59.9 is recorded as 59.
    record.time = static_cast<int>(std::floor(game.seconds));
    record.water = game.earned[0];
    record.earth = game.earned[1];
    record.air = game.earned[2];
    record.fire = game.earned[3];
    record.voidAmount = game.earned[4];
    record.version = game.settings.version;
    record.pointsLog = game.pointsLog;
    record.combos = game.combos;
    record.controls = game.settings.controls;
    record.platform = game.settings.platform;
    record.itemId = game.settings.itemId;
    record.playedAt = playedAt;
    record.replay = game.replay;
    // Hashed only once the fields are filled, because the check value is computed from them.
    return common::WriteRecord(record, common::ScoreHash(token, record));
}

} // namespace puzzle
