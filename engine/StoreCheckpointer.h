#pragma once
// Internal to the engine: folds the store's write-ahead log into the file on a worker thread and
// empties it, so that the fsyncs of a checkpoint (tens of milliseconds on some disks) never land
// in a frame and the log stays at a few megabytes however long the game runs.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class StoreCheckpointer {
public:
    // `writeLock` is held by every write of the main connection; the worker holds it only for the
    // short step that empties the log, so that the main thread never meets SQLite's write lock.
    StoreCheckpointer(std::string path, std::mutex& writeLock);
    // Waits for a checkpoint in progress, then stops.
    ~StoreCheckpointer();
    StoreCheckpointer(const StoreCheckpointer&) = delete;
    StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

    // Called on the main thread after each commit with the number of frames the log holds.
    void NoteLogFrames(int frames);
    // The worker has a connection of its own (it opens one when a checkpoint falls due).
    bool Connected() const { return connected_; }

    // The first write into an emptied log writes its header and syncs it, which takes
    // milliseconds: this makes that write, on the caller's connection, so that it falls in a
    // checkpoint rather than in a frame.
    static void StartLogOver(sqlite3* db);

private:
    void run();
    bool connect();
    void checkpoint();
    // With the main thread's writes held: restarts the log and writes its new header.
    void startOver();

    std::string path_;
    std::mutex& writeLock_;
    sqlite3* db_ = nullptr;
    std::atomic<bool> connected_ = false;
    // Frames in the log after the main connection's last commit.
    std::atomic<int> logFrames_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine
