#include "engine/StoreCheckpointer.h"

#include <sqlite3.h>

namespace engine {
namespace {

// Each write adds a page or two to the log; this keeps it at a few megabytes.
constexpr int kWritesBetweenCheckpoints = 500;
constexpr int kPassesToCatchUp = 4;
constexpr int kBusyTimeoutMs = 50;

// Copies the log into the file, then starts the log over.
void catchUp(sqlite3* db) {
    int frames = 0, copied = 0;
    // The log can start over only once every frame is copied; writes that arrived during a pass are
    // copied by the next, which is short.
    for (int pass = 0; pass < kPassesToCatchUp; ++pass) {
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) != SQLITE_OK)
            return;
        if (copied >= frames) break;
    }
    if (frames > 0 && copied >= frames) StoreCheckpointer::StartLogOver(db);
}

} // namespace

void StoreCheckpointer::StartLogOver(sqlite3* db) {
    // Rewrites one row as it is; an empty store has nothing to rewrite, and its next write pays.
    sqlite3_exec(db, "UPDATE store SET value = value WHERE key = (SELECT min(key) FROM store)", nullptr,
                 nullptr, nullptr);
}

StoreCheckpointer::StoreCheckpointer(std::string path) : path_(std::move(path)), worker_([this] { run(); }) {}

StoreCheckpointer::~StoreCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void StoreCheckpointer::NoteWrite() {
    bool due;
    {
        std::lock_guard lock(mutex_);
        due = ++writesSinceCheckpoint_ >= kWritesBetweenCheckpoints;
    }
    if (due) wake_.notify_one();
}

void StoreCheckpointer::run() {
    // A connection of its own: a passive checkpoint copies committed pages into the file while the
    // main connection keeps writing to the log, and never makes it wait. A connection learns that
    // the file is in WAL mode only when it first reads it; until then its checkpoints do nothing.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || writesSinceCheckpoint_ >= kWritesBetweenCheckpoints; });
        if (stopping_) break;
        writesSinceCheckpoint_ = 0;
        lock.unlock();
        if (db) catchUp(db);
        lock.lock();
    }
    sqlite3_close(db);
}

} // namespace engine
