#pragma once
// Internal to the engine: folds the store's write-ahead log into the file on a worker thread, so
// that the fsyncs of a checkpoint (tens of milliseconds on some disks) never land in a frame.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class StoreCheckpointer {
public:
    explicit StoreCheckpointer(std::string path);
    // Waits for a checkpoint in progress, then stops.
    ~StoreCheckpointer();
    StoreCheckpointer(const StoreCheckpointer&) = delete;
    StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

    // Called after each write on the main thread; every so many writes the worker checkpoints.
    void NoteWrite();

    // Once a checkpoint has copied the whole log, the next write starts it over and syncs its
    // header, which takes milliseconds: this makes that write, on the caller's connection, so that
    // it falls in a checkpoint rather than in a frame.
    static void StartLogOver(sqlite3* db);

private:
    void run();

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int writesSinceCheckpoint_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine
