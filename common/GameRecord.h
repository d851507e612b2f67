#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// The device's local date and time when a record was written (month and day from 1).
struct RecordTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// One finished game, as the game writes it and the server stores it.
struct GameRecord {
    int userId = 0;
    int score = 0;
    int speed = 1;
    int clears = 0;
    int difficulty = 2;
    int time = 0; // whole seconds of play
    int water = 0;
    int earth = 0;
    int air = 0;
    int fire = 0;
    int voidAmount = 0;
    std::string version;
    std::string pointsLog; // JSON object text, inserted unchanged
    std::string combos;    // JSON object text, inserted unchanged
    std::string controls;
    std::string platform;
    int itemId = 0;
    RecordTime playedAt;
    // The game's replay (its seed, settings and moves, as text); empty in records of older games.
    std::string replay;
};

// Sum of the token's UTF-16 code units (the token is read as UTF-8).
std::int32_t TokenCharSum(std::string_view token);

// The record's check value: binds the record's numbers and local time to the session token.
std::int32_t ScoreHash(std::int32_t tokenCharSum, const GameRecord& record);
inline std::int32_t ScoreHash(std::string_view token, const GameRecord& record) {
    return ScoreHash(TokenCharSum(token), record);
}

// The record as one JSON object without spaces, members in their fixed order ("replay" last in
// the game's part, when there is one); strings are JSON strings (quotes, backslashes and control
// characters escaped).
std::string WriteRecord(const GameRecord& record, std::int32_t scoreHash);

} // namespace common
