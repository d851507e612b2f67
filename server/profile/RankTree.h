#pragma once

#include "server/storage/Database.h"

#include <cstdint>

namespace server {

// Global ranks in logarithmic time. Table `rank_tree` counts the players whose best lies in each
// aligned range of 2^level values (node = best >> level), for every level: the players above a
// value are then the sum of at most one node per level, and a changed best moves one count per
// level where its node changes. Bests of 0 are not counted (nobody is below them).
struct RankTree {
    enum Board : int { score = 0, speed = 1 };
    static constexpr int scoreLevels = 30; // scores below 2^30 (the record check allows 10^9)
    static constexpr int speedLevels = 14; // speeds below 2^14

    // Moves a player's best from `before` to `after` (in the transaction that stores it).
    static void move(Transaction& tx, Board board, std::int64_t before, std::int64_t after);
    // Players whose best is above `value`.
    static std::int64_t above(Transaction& tx, Board board, std::int64_t value);
    // The statements that fill the tree from the profiles (for the migration that adds it).
    static std::vector<std::string> fillStatements();
};

} // namespace server
