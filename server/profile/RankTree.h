#pragma once

#include "server/storage/Database.h"

#include <cstdint>
#include <initializer_list>

namespace server {

// Global ranks in logarithmic time. Table `rank_tree` counts the players whose best lies in each
// aligned range of 2^level values (node = best >> level), for every level: the players above a
// value are then the sum of at most one node per level, and a changed best moves one count per
// level where its node changes. Bests of 0 are not counted (nobody is below them).
struct RankTree {
    enum Board : int { score = 0, speed = 1 };
    static constexpr int scoreLevels = 30; // scores below 2^30 (the record check allows 10^9)
    static constexpr int speedLevels = 14; // speeds below 2^14

    struct Move {
        Board board;
        std::int64_t before, after;
    };
    // Moves a player's bests from `before` to `after` (in the transaction that stores them), every
    // count that changes in one statement.
    static void move(Transaction& tx, std::initializer_list<Move> moves);
    // Players whose best score is above `score`, and whose best speed is above `speed`, in one
    // statement.
    struct Above {
        std::int64_t score, speed;
    };
    static Above above(Transaction& tx, std::int64_t score, std::int64_t speed);
    // The statements that fill the tree from the profiles (for the migration that adds it).
    static std::vector<std::string> fillStatements();
};

} // namespace server
