#include "server/profile/RankTree.h"

#include <string>
#include <vector>

namespace server {

namespace {

int Levels(RankTree::Board board) {
    return board == RankTree::score ? RankTree::scoreLevels : RankTree::speedLevels;
}

void Add(Transaction& tx, RankTree::Board board, int level, std::int64_t node, std::int64_t players) {
    tx.query("INSERT INTO rank_tree (board, level, node, players) VALUES ($1, $2, $3, $4)"
             " ON CONFLICT (board, level, node) DO UPDATE SET players = rank_tree.players + excluded.players",
             {std::int64_t{board}, std::int64_t{level}, node, players});
}

} // namespace

void RankTree::move(Transaction& tx, Board board, std::int64_t before, std::int64_t after) {
    if (before == after) return;
    // level by level from the bottom, always in the same order, so concurrent moves cannot deadlock
    for (int level = 0; level < Levels(board); ++level) {
        const std::int64_t from = before >> level;
        const std::int64_t to = after >> level;
        if (before > 0 && after > 0 && from == to) break; // the same node here and above
        if (before > 0 && after > 0 && from < to) {
            Add(tx, board, level, from, -1);
            Add(tx, board, level, to, 1);
        } else if (before > 0 && after > 0) {
            Add(tx, board, level, to, 1);
            Add(tx, board, level, from, -1);
        } else if (before > 0) {
            Add(tx, board, level, from, -1);
        } else {
            Add(tx, board, level, to, 1);
        }
    }
}

std::int64_t RankTree::above(Transaction& tx, Board board, std::int64_t value) {
    // a best above `value` first differs from it at some bit k where it has 1 and value has 0: it
    // lies in node (value >> k) + 1 of level k. One key lookup per level, in one statement whose
    // text is the same for every value (levels where value has a 1 ask for node -1: none)
    const int levels = Levels(board);
    std::vector<SqlValue> params(static_cast<std::size_t>(levels) + 1, SqlValue{std::int64_t{0}});
    params[0] = std::int64_t{board};
    // a UNION of key lookups: with an OR of them SQLite would scan the whole board
    std::string sql = "SELECT COALESCE(SUM(players), 0) FROM (";
    for (int level = 0; level < levels; ++level) {
        if (level > 0) sql += " UNION ALL ";
        sql += "SELECT players FROM rank_tree WHERE board = $1 AND level = " + std::to_string(level) +
               " AND node = $" + std::to_string(level + 2);
        params[static_cast<std::size_t>(level) + 1] =
            ((value >> level) & 1) ? std::int64_t{-1} : (value >> level) + 1;
    }
    auto row = tx.queryOne(sql + ") AS found", params);
    return row ? row->int64(0) : 0;
}

std::vector<std::string> RankTree::fillStatements() {
    std::vector<std::string> statements;
    for (auto [board, column, levels] :
         {std::tuple{score, "high_score", scoreLevels}, std::tuple{speed, "high_speed", speedLevels}})
        for (int level = 0; level < levels; ++level)
            statements.push_back("INSERT INTO rank_tree (board, level, node, players) SELECT " +
                                 std::to_string(board) + ", " + std::to_string(level) + ", " + column +
                                 " >> " + std::to_string(level) + ", COUNT(*) FROM profiles WHERE " + column +
                                 " > 0 GROUP BY " + column + " >> " + std::to_string(level));
    return statements;
}

} // namespace server
