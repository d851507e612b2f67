#pragma once
#include <array>
#include <string>
#include <string_view>

namespace puzzle {

// The player's settings that a record carries, as they stood when the game ended.
struct RecordSettings {
    int userId = 0;
    std::string version;  // "score_version"
    std::string controls; // "mobile_control"
    std::string platform;
    int itemId = 0; // "current_skin"
};

// One finished game, as the session hands it on when a column overflows: its numbers, then (added
// by the records) the logs and the settings it was played with.
struct FinishedGame {
    // In the record's order: water, earth, air, fire, void.
    using Amounts = std::array<int, 5>;

    int score = 0;
    int speed = 1;
    int clears = 0;
    int difficulty = 2;
    double seconds = 0; // of play
    Amounts earned{};
    Amounts destroyed{};
    std::string pointsLog = R"({"point_types":{},"points_by_speed":[]})"; // JSON object text
    std::string combos = "{}";                                            // JSON object text
    RecordSettings settings;
    // The game's seed, settings and moves frame by frame, as text; empty when it was not recorded.
    std::string replay;
};

// A game known only by these numbers (no earnings, normal difficulty): for tools and tests.
inline FinishedGame GameOf(int score, int speed, int clears, double seconds = 0) {
    FinishedGame game;
    game.score = score;
    game.speed = speed;
    game.clears = clears;
    game.seconds = seconds;
    return game;
}

} // namespace puzzle
