#pragma once

#include "server/storage/Database.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One SQLite file in WAL mode behind one writer connection: every transaction holds the
// connection for its whole length, so transactions of one process never interleave. The WAL is
// checkpointed by a background thread on its own connection, never inside a request's commit.
class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void transact(const std::function<void(Transaction&)>& work) override;
    std::string_view backendName() const override { return "sqlite"; }

private:
    class SqliteTransaction;
    sqlite3_stmt* prepare(std::string_view sql);
    void execute(const char* sql);
    void run(std::string_view sql); // a cached statement without results

    void checkpointLoop(std::string path);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

} // namespace server
