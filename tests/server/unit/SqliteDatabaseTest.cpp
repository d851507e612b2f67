/*
 * Runs the SQLite storage against a real file to show that a transaction is kept whole or not at
 * all. The cases are many threads at once, a failed statement followed by reopening, and reads
 * that must not write. The fixture gives each test its own file and deletes it afterwards. Each
 * database is a local of its test body, so it is closed before TearDown removes the file.
 */
#include "server/storage/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

class SqliteDatabaseTest : public ::testing::Test {
protected:
    // CTest runs each test in a process of its own, side by side: the file name must differ
    // between processes (a heap address does not: sanitizer builds lay the heap out alike).
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("elemora-sqlite-test-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
         std::to_string(::getpid()) + ".db");
    void TearDown() override {
        // SQLite keeps the two extra files beside the database in write-ahead mode. Removing one
        // that does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path.string() + suffix);
    }
};

TEST_F(SqliteDatabaseTest, ConcurrentTransactionsCommitOrRollBackOnTheirOwn) {
    server::SqliteDatabase db(path.string());
    db.transact(
        [](server::Transaction& tx) { tx.query("CREATE TABLE items (id INTEGER PRIMARY KEY, v INTEGER)"); });
    // 8 * 50 = 400 transactions in all.
    constexpr int threads = 8, perThread = 50;
    std::vector<std::thread> workers;
    // Atomic because all workers count in it.
    std::atomic<int> refused{0};
    // Each worker copies t, since the loop goes on changing it; everything else is shared by
    // reference.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                // Every thread has its own range of ids, so no insert collides: thread 2 at i = 3
                // uses 103.
                const std::int64_t id = t * perThread + i;
                try {
                    db.transact([&](server::Transaction& tx) {
                        tx.query("INSERT INTO items (id, v) VALUES ($1, $2)", {id, id});
                        tx.query("UPDATE items SET v = v + 1 WHERE id = $1", {id});
                        // Thrown after both writes, so there is something to roll back.
                        if (id % 3 == 0)
                            throw std::runtime_error("refused"); // everything of this one must vanish
                    });
                } catch (const std::runtime_error&) {
                    ++refused;
                }
            }
        });
    // All threads must have ended before the rows are counted, and before the locals they refer to
    // go away.
    for (auto& worker : workers)
        worker.join();
    int kept = 0;
    db.transact([&](server::Transaction& tx) {
        for (auto& row : tx.query("SELECT id, v FROM items")) {
            EXPECT_NE(row.int64(0) % 3, 0);
            // The row was inserted with v equal to its id, so one more proves that the update was
            // committed with the insert.
            EXPECT_EQ(row.int64(1), row.int64(0) + 1);
            ++kept;
        }
    });
    EXPECT_EQ(kept + refused, threads * perThread);
    // The multiples of 3 from 0 to 399 are 134, and (400 + 2) / 3 is 134. An exact count also
    // reveals transactions that failed for another reason, such as a busy database.
    EXPECT_EQ(refused, (threads * perThread + 2) / 3);
}

TEST_F(SqliteDatabaseTest, CommittedWorkSurvivesReopening) {
    {
        server::SqliteDatabase db(path.string());
        db.transact([](server::Transaction& tx) {
            tx.query("CREATE TABLE notes (t TEXT)");
            tx.query("INSERT INTO notes (t) VALUES ($1)", {std::string("kept")});
        });
        // The first insert is valid and the second fails. The error has to reach the caller and
        // undo the first one as well.
        EXPECT_THROW(db.transact([](server::Transaction& tx) {
            tx.query("INSERT INTO notes (t) VALUES ($1)", {std::string("lost")});
            tx.query("INSERT INTO no_such_table VALUES (1)");
        }),
                     server::DatabaseError);
    }
    // The block above has closed its database, so this one can only find what reached the file.
    server::SqliteDatabase db(path.string());
    db.transact([](server::Transaction& tx) {
        auto rows = tx.query("SELECT t FROM notes");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text(0), "kept");
    });
}

} // namespace

namespace {

TEST_F(SqliteDatabaseTest, ReadsSeeTheLastCommitAndCannotWrite) {
    server::SqliteDatabase db(path.string());
    db.transact([](server::Transaction& tx) {
        tx.query("CREATE TABLE counts (n INTEGER)");
        tx.query("INSERT INTO counts (n) VALUES (1)");
    });
    db.read([](server::Transaction& tx) { EXPECT_EQ(tx.queryOne("SELECT n FROM counts")->int64(0), 1); });
    db.transact([](server::Transaction& tx) { tx.query("UPDATE counts SET n = 2"); });
    db.read([](server::Transaction& tx) { EXPECT_EQ(tx.queryOne("SELECT n FROM counts")->int64(0), 2); });
    // A write inside a read must throw, and the read after it confirms that the value is still 2.
    EXPECT_THROW(db.read([](server::Transaction& tx) { tx.query("UPDATE counts SET n = 3"); }),
                 server::DatabaseError);
    db.read([](server::Transaction& tx) { EXPECT_EQ(tx.queryOne("SELECT n FROM counts")->int64(0), 2); });
}

} // namespace
