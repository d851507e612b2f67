#include "server/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>

namespace server {

namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

class SqliteDatabase::SqliteTransaction final : public Transaction {
public:
    explicit SqliteTransaction(SqliteDatabase& owner) : owner_(owner) {}

    Rows query(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* statement = owner_.prepare(sql);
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
            if (rc != SQLITE_OK) Fail(owner_.db_, "binding a parameter");
        }
        Rows rows;
        const int columns = sqlite3_column_count(statement);
        for (;;) {
            int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Fail(owner_.db_, "running a statement");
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
    SqliteDatabase& owner_;
};

SqliteDatabase::SqliteDatabase(const std::string& path) {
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
    checkpointer_ = std::thread([this, path] { checkpointLoop(path); });
}

void SqliteDatabase::checkpointLoop(std::string path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 1000);
    std::unique_lock lock(stopMutex_);
    while (!stopSignal_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping_; })) {
        lock.unlock();
        // PASSIVE never waits for the writer; what it cannot copy now is copied next time
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    lock.unlock();
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close(db);
}

SqliteDatabase::~SqliteDatabase() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void SqliteDatabase::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(std::string(sql) + ": " + message);
    }
}

sqlite3_stmt* SqliteDatabase::prepare(std::string_view sql) {
    std::string key(sql);
    if (auto found = statements_.find(key); found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK)
        Fail(db_, "preparing " + key);
    statements_.emplace(std::move(key), statement);
    return statement;
}

void SqliteDatabase::run(std::string_view sql) {
    sqlite3_stmt* statement = prepare(sql);
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) Fail(db_, "running " + std::string(sql));
}

void SqliteDatabase::transact(const std::function<void(Transaction&)>& work) {
    std::lock_guard lock(mutex_);
    run("BEGIN IMMEDIATE");
    try {
        SqliteTransaction transaction(*this);
        work(transaction);
        run("COMMIT");
    } catch (...) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace server
