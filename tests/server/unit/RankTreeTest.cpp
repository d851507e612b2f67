#include "server/profile/RankTree.h"
#include "server/storage/Schema.h"
#include "server/storage/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using server::RankTree;

// Every statement a transaction sends, passed on to the real one: a statement is a round trip
// to a database server.
class CountingTransaction : public server::Transaction {
public:
    explicit CountingTransaction(server::Transaction& real) : real_(real) {}
    server::Rows query(std::string_view sql, const std::vector<server::SqlValue>& params) override {
        ++statements;
        return real_.query(sql, params);
    }
    std::string_view forUpdate() const override { return real_.forUpdate(); }
    int statements = 0;

private:
    server::Transaction& real_;
};

class RankTreeTest : public ::testing::Test {
protected:
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("elemora-rank-tree-test-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
         std::to_string(::getpid()) + ".db");
    server::SqliteDatabase db{path.string()};
    void SetUp() override { server::MigrateSchema(db); }
    void TearDown() override {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path.string() + suffix);
    }
};

// A player's new bests move every count of both boards in one statement, and both ranks are read
// in one: a submission's round trips do not grow with the levels of the tree.
TEST_F(RankTreeTest, BothBoardsMoveInOneStatementAndRanksReadInOne) {
    struct Player {
        std::int64_t score = 0, speed = 0;
    };
    std::vector<Player> players(6);
    const std::vector<std::vector<std::int64_t>> bests = {
        {0, 1000, 3}, {1, 999999937, 9999}, {2, 1024, 4}, {3, 1023, 3}, {0, 5000, 12},
        {4, 1, 1},    {5, 1024, 4},
    };
    for (const auto& best : bests) {
        Player& p = players[static_cast<size_t>(best[0])];
        db.transact([&](server::Transaction& real) {
            CountingTransaction tx(real);
            RankTree::move(tx, {{RankTree::score, p.score, best[1]}, {RankTree::speed, p.speed, best[2]}});
            EXPECT_EQ(tx.statements, 1) << "player " << best[0] << " to " << best[1];
        });
        p = {best[1], best[2]};
    }
    for (std::int64_t value : {0, 1, 3, 4, 999, 1000, 1023, 1024, 5000, 9999, 999999937, 1000000000}) {
        std::int64_t scores = 0, speeds = 0;
        for (const Player& p : players) {
            scores += p.score > value ? 1 : 0;
            speeds += p.speed > value ? 1 : 0;
        }
        db.read([&](server::Transaction& real) {
            CountingTransaction tx(real);
            const RankTree::Above above = RankTree::above(tx, value, value);
            EXPECT_EQ(tx.statements, 1);
            EXPECT_EQ(above.score, scores) << "scores above " << value;
            EXPECT_EQ(above.speed, speeds) << "speeds above " << value;
        });
    }
}

// Unchanged bests send nothing.
TEST_F(RankTreeTest, UnchangedBestsSendNoStatement) {
    db.transact([&](server::Transaction& real) {
        CountingTransaction tx(real);
        RankTree::move(tx, {{RankTree::score, 40, 40}, {RankTree::speed, 0, 0}});
        EXPECT_EQ(tx.statements, 0);
    });
}

// The boards' first places come from an index in their order (ties to the earlier player), not
// from sorting every ranked player.
TEST_F(RankTreeTest, TheBoardsFirstPlacesNeedNoSort) {
    for (const char* column : {"high_score", "high_speed"}) {
        std::string plan;
        db.read([&](server::Transaction& tx) {
            for (auto& row : tx.query(std::string("EXPLAIN QUERY PLAN SELECT u.name, p.") + column +
                                      " FROM profiles p JOIN users u ON u.id = p.user_id WHERE p." + column +
                                      " > 0 ORDER BY p." + column + " DESC, p.user_id LIMIT 10"))
                plan += row.text(3) + "\n";
        });
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << column << ":\n" << plan;
    }
}

} // namespace
