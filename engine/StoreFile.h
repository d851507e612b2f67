#pragma once
// Internal to the engine: the SQLite file behind Store.
#include "engine/StoreChanges.h"
#include "engine/StoreCheckpointer.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoreFault {
    None,
    // Another process holds the file.
    Busy,
    // The disk is full, an I/O error, no file descriptor left, no access: it may pass.
    Refused,
    // SQLite reports the file corrupt or not a database, or its "store" is not ours.
    Damaged,
};

class StoreFile {
public:
    struct Failure {
        std::string reason;
        StoreFault fault = StoreFault::None;
    };

    // Opens or creates the file, checks it and reads every value into `values`. On failure returns
    // null and says why.
    static std::unique_ptr<StoreFile> Open(const std::string& path, StoreValues& values, Failure& failure);
    // Reads the values of a file that cannot be opened for writing, if it can at least be read.
    static bool ReadValues(const std::string& path, StoreValues& values, Failure& failure);
    // Reads every row that still reads from a damaged file (never writing to it); returns how many.
    static std::size_t Salvage(const std::string& path, StoreValues& values);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Each write is its own transaction: committed to the write-ahead log when it returns. A write
    // never waits for another process unless told to (SetLockWait).
    bool Put(std::string_view key, const StoreValue& value);
    bool Remove(std::string_view key);
    bool RemoveAll();
    // All the changes in one transaction, or none of them.
    bool Apply(const StoreChanges& changes);
    // How long a write may wait for another process to let go of the file.
    void SetLockWait(int milliseconds);
    // Folds the write-ahead log into the file and empties it (pause, quit). `startOver` also makes
    // the write that starts the emptied log, so that no frame pays for it later.
    void Checkpoint(bool startOver);
    // A whole copy of the store at `backupPath` (pause, quit), the source of what a damaged file
    // no longer holds.
    bool WriteBackup(const std::string& backupPath);

    // Of the last failed call.
    const std::string& LastError() const { return lastError_; }
    StoreFault LastFault() const { return lastFault_; }

private:
    StoreFile() = default;
    bool step(sqlite3_stmt* statement);
    bool put(std::string_view key, const StoreValue& value);
    bool remove(std::string_view key);
    bool failed();
    static int onCommit(void* file, sqlite3* db, const char* name, int frames);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    // Held by each write here and by the checkpointer while it starts the log over, so that the
    // two connections of this process never meet on SQLite's write lock.
    std::mutex writeLock_;
    std::unique_ptr<StoreCheckpointer> checkpointer_;
    std::string lastError_;
    StoreFault lastFault_ = StoreFault::None;
};

} // namespace engine
