#include "server/profile/RankTree.h"

#include <string>
#include <vector>

namespace server {

namespace {

int Levels(RankTree::Board board) {
    return board == RankTree::score ? RankTree::scoreLevels : RankTree::speedLevels;
}

void addInt(std::vector<SqlValue>& params, std::int64_t value) {
    params.emplace_back(std::in_place_type<std::int64_t>, value);
}

struct Change {
    RankTree::Board board;
    int level;
    std::int64_t node, players;
};

void Changes(std::vector<Change>& out, RankTree::Board board, std::int64_t before, std::int64_t after) {
    if (before == after) return;
    // level by level from the bottom, the lower node first within a level: every submission takes
    // the rows' locks in the same order, so concurrent ones cannot deadlock
    for (int level = 0; level < Levels(board); ++level) {
        const std::int64_t from = before >> level;
        const std::int64_t to = after >> level;
        if (before > 0 && after > 0 && from == to) break; // the same node here and above
        if (before > 0 && after > 0 && from < to) {
            out.push_back({board, level, from, -1});
            out.push_back({board, level, to, 1});
        } else if (before > 0 && after > 0) {
            out.push_back({board, level, to, 1});
            out.push_back({board, level, from, -1});
        } else if (before > 0) {
            out.push_back({board, level, from, -1});
        } else {
            out.push_back({board, level, to, 1});
        }
    }
}

} // namespace

void RankTree::move(Transaction& tx, std::initializer_list<Move> moves) {
    std::vector<Change> changes;
    for (const Move& m : moves)
        Changes(changes, m.board, m.before, m.after);
    if (changes.empty()) return;
    // one round trip: each row appears once (a level's two nodes differ, and so do the boards)
    std::string sql = "INSERT INTO rank_tree (board, level, node, players) VALUES ";
    std::vector<SqlValue> params;
    params.reserve(changes.size() * 4);
    for (const Change& c : changes) {
        const std::size_t n = params.size();
        if (n > 0) sql += ", ";
        sql += "($" + std::to_string(n + 1) + ", $" + std::to_string(n + 2) + ", $" + std::to_string(n + 3) +
               ", $" + std::to_string(n + 4) + ")";
        for (std::int64_t value : {std::int64_t{c.board}, std::int64_t{c.level}, c.node, c.players})
            addInt(params, value);
    }
    sql += " ON CONFLICT (board, level, node) DO UPDATE SET players = rank_tree.players + excluded.players";
    tx.query(sql, params);
}

namespace {
// A best above `value` first differs from it at some bit k where it has 1 and value has 0: it lies
// in node (value >> k) + 1 of level k. One key lookup per level, in a statement whose text is the
// same for every value (levels where value has a 1 ask for node -1: none), a UNION of key lookups
// (with an OR of them SQLite would scan the whole board). The board is parameter $first.
std::string AboveSql(RankTree::Board board, std::int64_t value, std::vector<SqlValue>& params) {
    const int levels = Levels(board);
    const std::size_t first = params.size() + 1;
    addInt(params, board);
    std::string sql = "SELECT COALESCE(SUM(players), 0) FROM (";
    for (int level = 0; level < levels; ++level) {
        if (level > 0) sql += " UNION ALL ";
        addInt(params, ((value >> level) & 1) ? std::int64_t{-1} : (value >> level) + 1);
        sql += "SELECT players FROM rank_tree WHERE board = $" + std::to_string(first) +
               " AND level = " + std::to_string(level) + " AND node = $" + std::to_string(params.size());
    }
    return sql + ")";
}
} // namespace

RankTree::Above RankTree::above(Transaction& tx, std::int64_t score, std::int64_t speed) {
    std::vector<SqlValue> params;
    std::string sql = "SELECT (" + AboveSql(RankTree::score, score, params) + " AS s), (";
    sql += AboveSql(RankTree::speed, speed, params) + " AS v)";
    auto row = tx.queryOne(sql, params);
    return row ? Above{row->int64(0), row->int64(1)} : Above{0, 0};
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
