#include "engine/StoreCheckpointer.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace engine {
namespace {

// About 4 MB of 4 KB pages: the log is folded into the file and started over once it holds this many.
constexpr int kFramesBetweenCheckpoints = 1000;
// Passive passes copy while the main thread keeps writing; the log can start over only once every
// frame is copied. Should the passes not catch up (a long burst of writes), the next commit asks
// again; only once the log is this much longer is the rest copied while the main thread waits.
constexpr int kPassesToCatchUp = 4;
constexpr int kFramesBeforeWaitingWrites = 2 * kFramesBetweenCheckpoints;
constexpr off_t kLongLogBytes = 8 << 20;

} // namespace

void StoreCheckpointer::StartLogOver(sqlite3* db) {
    // Setting a header field to its own value always writes a page; an unchanged row would not.
    sqlite3_stmt* statement = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

StoreCheckpointer::StoreCheckpointer(std::string path, std::mutex& writeLock)
    : path_(std::move(path)), writeLock_(writeLock), worker_([this] { run(); }) {}

StoreCheckpointer::~StoreCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void StoreCheckpointer::NoteLogFrames(int frames) {
    logFrames_ = frames;
    if (frames < kFramesBetweenCheckpoints) return;
    {
        std::lock_guard lock(mutex_);
        due_ = true;
    }
    wake_.notify_one();
}

bool StoreCheckpointer::connect() {
    // A connection of its own: a passive checkpoint copies committed pages into the file while the
    // main connection keeps writing to the log, and never makes it wait. A connection learns that
    // the file is in WAL mode only when it first reads it; until then its checkpoints do nothing.
    // Without a free file descriptor this fails; the next checkpoint tries again.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Never wait for another process: with the write lock held, the main thread would wait too.
    sqlite3_busy_timeout(db_, 0);
    connected_ = true;
    return true;
}

void StoreCheckpointer::checkpoint() {
    if (!db_ && !connect()) return;
    // Starting the log over and the sync of its new header take a few milliseconds, during which
    // a write of the main thread waits (it would meet SQLite's lock). A restart that finds frames
    // still to copy would also copy them and sync the file meanwhile, so the log starts over only
    // once a pass has copied every frame and the main thread has written none since.
    int frames = 0, copied = 0;
    for (int pass = 0; pass < kPassesToCatchUp; ++pass) {
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) != SQLITE_OK)
            return;
        if (copied < frames) continue;
        std::lock_guard lock(writeLock_);
        if (logFrames_ != frames) continue;
        startOver();
        return;
    }
    if (frames < kFramesBeforeWaitingWrites) return;
    std::lock_guard lock(writeLock_);
    startOver();
}

void StoreCheckpointer::startOver() {
    // The log file is reused from its start; one that a burst made long is also cut back, which
    // costs a little more.
    struct stat log {};
    const bool cut = ::stat((path_ + "-wal").c_str(), &log) == 0 && log.st_size > kLongLogBytes;
    // Fails at once when another process reads or writes the file: the next checkpoint tries again.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, cut ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_RESTART,
                                  nullptr, nullptr) == SQLITE_OK)
        StartLogOver(db_);
}

void StoreCheckpointer::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || due_; });
        if (stopping_) break;
        due_ = false;
        lock.unlock();
        checkpoint();
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(db_);
    db_ = nullptr;
}

} // namespace engine
