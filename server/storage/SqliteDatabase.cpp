#include "server/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

namespace server {

namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

namespace {

// A WAL of this many pages (4 KiB each) is checkpointed by the writer between two batches, after
// their answers have left: the background thread alone falls behind a sustained write load (and
// its checkpoint would block the writer's own).
constexpr int checkpointPages = 1000;
// Past this many pages a passive checkpoint has not let the log start over (a reader always held an
// old snapshot when the writer began): the writer then waits for readers and truncates the log.
constexpr int restartPages = 2000;
// A log that is reset is cut back to this size, so one burst does not keep a huge file forever.
constexpr const char* journalSizeLimit = "PRAGMA journal_size_limit=16777216";

} // namespace

namespace {

using StatementCache = std::unordered_map<std::string, sqlite3_stmt*>;

sqlite3_stmt* Prepare(sqlite3* db, StatementCache& statements, std::string_view sql) {
    std::string key(sql);
    if (auto found = statements.find(key); found != statements.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK)
        Fail(db, "preparing " + key);
    statements.emplace(std::move(key), statement);
    return statement;
}

void Run(sqlite3* db, StatementCache& statements, std::string_view sql) {
    sqlite3_stmt* statement = Prepare(db, statements, sql);
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) Fail(db, "running " + std::string(sql));
}

} // namespace

// A reader: its own connection (read-only) and statements, used by one request at a time.
struct SqliteDatabase::Reader {
    sqlite3* db = nullptr;
    StatementCache statements;
    ~Reader() {
        for (auto& [sql, statement] : statements)
            sqlite3_finalize(statement);
        sqlite3_close(db);
    }
};

class SqliteDatabase::SqliteTransaction final : public Transaction {
public:
    SqliteTransaction(sqlite3* db, StatementCache& statements) : db_(db), statements_(statements) {}

    Rows query(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* statement = Prepare(db_, statements_, sql);
        struct Reset {
            sqlite3_stmt* s;
            ~Reset() {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{statement};
        for (std::size_t i = 0; i < params.size(); ++i) {
            std::string name = "$" + std::to_string(i + 1);
            int index = sqlite3_bind_parameter_index(statement, name.c_str());
            if (index == 0) continue; // a parameter the statement does not use
            int rc = SQLITE_OK;
            const auto& value = params[i];
            if (std::holds_alternative<std::monostate>(value))
                rc = sqlite3_bind_null(statement, index);
            else if (auto* integer = std::get_if<std::int64_t>(&value))
                rc = sqlite3_bind_int64(statement, index, *integer);
            else if (auto* real = std::get_if<double>(&value))
                rc = sqlite3_bind_double(statement, index, *real);
            else {
                const auto& text = std::get<std::string>(value);
                rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK) Fail(db_, "binding a parameter");
        }
        Rows rows;
        const int columns = sqlite3_column_count(statement);
        for (;;) {
            int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ||
                    sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY)
                    throw ConflictError(std::string("running a statement: ") + sqlite3_errmsg(db_));
                Fail(db_, "running a statement");
            }
            std::vector<std::optional<std::string>> row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                } else {
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(
                        std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
                }
            }
            rows.emplace_back(std::move(row));
        }
        return rows;
    }

    std::string_view forUpdate() const override { return ""; }

private:
    sqlite3* db_;
    StatementCache& statements_;
};

SqliteDatabase::SqliteDatabase(const std::string& path) : path_(path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    execute("PRAGMA journal_mode=WAL");
    // NORMAL keeps every committed transaction across a killed process (not across power loss).
    execute("PRAGMA synchronous=NORMAL");
    execute("PRAGMA foreign_keys=ON");
    // the record tables outgrow SQLite's small default cache: keep hot pages in memory, read the rest mapped
    execute("PRAGMA cache_size=-65536");
    execute("PRAGMA mmap_size=268435456");
    // a checkpoint inside a commit stalls that request for milliseconds: the background thread does it
    execute("PRAGMA wal_autocheckpoint=0");
    execute(journalSizeLimit);
    sqlite3_wal_hook(db_, &SqliteDatabase::onWalCommit, this);
    checkpointer_ = std::thread([this, path] { checkpointLoop(path); });
}

int SqliteDatabase::onWalCommit(void* self, sqlite3*, const char*, int pages) {
    static_cast<SqliteDatabase*>(self)->walPages_ = pages;
    return SQLITE_OK;
}

void SqliteDatabase::checkpointLoop(std::string path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 1000);
    // a connection that has never read the file does not know it is in WAL mode, and its checkpoint
    // would do nothing: read the schema once first
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_exec(db, journalSizeLimit, nullptr, nullptr, nullptr);
    auto checkpoint = [db](int mode) {
        int logPages = 0;
        int copied = 0;
        sqlite3_wal_checkpoint_v2(db, nullptr, mode, &logPages, &copied);
        return logPages;
    };
    std::unique_lock lock(stopMutex_);
    for (;;) {
        // a quiet server's log is copied back now and then; a busy one's by the writer
        if (stopSignal_.wait_for(lock, std::chrono::seconds(2), [this] { return stopping_; })) break;
        lock.unlock();
        // PASSIVE never waits for the writer; what it cannot copy now is copied next time
        if (walPages_ > 0 && walPages_ < checkpointPages) checkpoint(SQLITE_CHECKPOINT_PASSIVE);
        lock.lock();
    }
    lock.unlock();
    checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    sqlite3_close(db);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Temporary() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/elemora-memory.XXXXXX";
    if (!mkdtemp(pattern.data())) throw DatabaseError("cannot make a folder for the in-memory database");
    std::unique_ptr<SqliteDatabase> db;
    try {
        db = std::make_unique<SqliteDatabase>(pattern + "/server.db");
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
        throw;
    }
    db->temporaryFolder_ = pattern;
    return db;
}

SqliteDatabase::~SqliteDatabase() {
    idleReaders_.clear();
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
    if (!temporaryFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryFolder_, ignored);
    }
}

void SqliteDatabase::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(std::string(sql) + ": " + message);
    }
}

void SqliteDatabase::run(std::string_view sql) {
    Run(db_, statements_, sql);
}

void SqliteDatabase::read(const std::function<void(Transaction&)>& work) {
    std::unique_ptr<Reader> reader;
    {
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
        }
    }
    if (!reader) {
        reader = std::make_unique<Reader>();
        if (sqlite3_open_v2(path_.c_str(), &reader->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            Fail(reader->db, "opening a reader");
        sqlite3_busy_timeout(reader->db, 5000);
        sqlite3_exec(reader->db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
    }
    struct GiveBack {
        SqliteDatabase* owner;
        std::unique_ptr<Reader>& reader;
        ~GiveBack() {
            std::lock_guard lock(owner->readersMutex_);
            owner->idleReaders_.push_back(std::move(reader));
        }
    } giveBack{this, reader};
    // a snapshot of the last commit: readers never wait for the writer
    Run(reader->db, reader->statements, "BEGIN");
    try {
        SqliteTransaction transaction(reader->db, reader->statements);
        work(transaction);
        Run(reader->db, reader->statements, "COMMIT");
    } catch (...) {
        sqlite3_exec(reader->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteDatabase::transact(const std::function<void(Transaction&)>& work) {
    Pending mine{&work, nullptr, false};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
        if (leading_) {
            batchDone_.wait(lock);
            continue;
        }
        // no batch is running: this thread runs everything queued so far, its own request included
        leading_ = true;
        std::vector<Pending*> batch;
        batch.swap(queue_);
        lock.unlock();
        runBatch(batch);
        const int pages = walPages_;
        lock.lock();
        for (Pending* pending : batch)
            pending->done = true;
        if (pages >= checkpointPages) {
            // the batch's callers are answered; the next batch waits for the checkpoint
            batchDone_.notify_all();
            lock.unlock();
            checkpointWriter(pages >= restartPages);
            lock.lock();
        }
        leading_ = false;
        batchDone_.notify_all();
    }
    if (mine.error) std::rethrow_exception(mine.error);
}

void SqliteDatabase::checkpointWriter(bool truncate) {
    int logPages = 0;
    int copied = 0;
    const int mode = truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE;
    // busy (the background round is copying): the next batch tries again
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logPages, &copied) == SQLITE_OK && truncate)
        walPages_ = 0;
}

void SqliteDatabase::runBatch(const std::vector<Pending*>& batch) {
    auto failAll = [&batch](std::exception_ptr error) {
        for (Pending* pending : batch)
            pending->error = error;
    };
    try {
        run("BEGIN IMMEDIATE");
    } catch (...) {
        failAll(std::current_exception());
        return;
    }
    for (Pending* pending : batch) {
        try {
            run("SAVEPOINT request");
            SqliteTransaction transaction(db_, statements_);
            (*pending->work)(transaction);
            run("RELEASE request");
        } catch (...) {
            pending->error = std::current_exception();
            if (sqlite3_get_autocommit(db_)) {
                // SQLite gave up the whole transaction (out of disk, I/O error): nothing of the batch stays
                failAll(std::make_exception_ptr(DatabaseError("the database transaction was lost")));
                return;
            }
            sqlite3_exec(db_, "ROLLBACK TO request", nullptr, nullptr, nullptr);
            sqlite3_exec(db_, "RELEASE request", nullptr, nullptr, nullptr);
        }
    }
    try {
        run("COMMIT");
    } catch (...) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        failAll(std::current_exception());
    }
}

} // namespace server
