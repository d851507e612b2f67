#pragma once

#include "server/storage/Database.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One SQLite file in WAL mode behind one writer connection. Transactions of one process never
// interleave: requests arriving together are run one after the other inside one database
// transaction, each in its own savepoint (a refused request is rolled back alone), and share one
// commit; each caller returns only after that commit. Under load the writer checkpoints the WAL
// between two batches (after their answers), truncating it when readers kept it from starting
// over; a background thread copies back what a quiet server leaves in it.
class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::string& path);
    // A database that lasts as long as this object: a file in a private folder under $TMPDIR (or
    // /tmp), removed with the folder when it is closed.
    static std::unique_ptr<SqliteDatabase> Temporary();
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void transact(const std::function<void(Transaction&)>& work) override;
    // On a read-only connection of its own, in parallel with the writer and other readers.
    void read(const std::function<void(Transaction&)>& work) override;
    std::string_view backendName() const override { return "sqlite"; }

private:
    class SqliteTransaction;
    struct Reader;
    void execute(const char* sql);
    void run(std::string_view sql); // a cached statement without results

    void checkpointLoop(std::string path);
    static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);

    struct Pending {
        const std::function<void(Transaction&)>* work;
        std::exception_ptr error;
        bool done = false;
    };
    void checkpointWriter(bool truncate);
    void runBatch(const std::vector<Pending*>& batch);

    std::string path_;
    std::string temporaryFolder_; // removed on close; empty for a lasting database
    sqlite3* db_ = nullptr;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Reader>> idleReaders_;
    std::mutex queueMutex_;
    std::condition_variable batchDone_;
    std::vector<Pending*> queue_;
    bool leading_ = false; // a thread is running a batch on the connection
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::atomic<int> walPages_{0}; // pages in the WAL after the last commit
    std::thread checkpointer_;
};

} // namespace server
