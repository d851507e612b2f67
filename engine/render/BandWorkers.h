#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::render {

// A few threads kept for the life of the renderer, that share out numbered jobs (the bands of a
// frame) with the thread that asks for them.
class BandWorkers {
public:
    // Cores this process may run on (taskset and cpusets count), at least 1.
    static int UsableCores();

    // `threads` counts the caller: 1 runs everything on the calling thread.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return static_cast<int>(helpers_.size()) + 1; }

    // Runs job(0) .. job(count - 1), each once, and returns when all have ended.
    template <class Job> void Run(int count, Job& job) {
        run(
            count, [](void* context, int index) { (*static_cast<Job*>(context))(index); }, &job);
    }

private:
    using Call = void (*)(void*, int);
    void run(int count, Call call, void* context);
    void takeJobs();
    void helperLoop();

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    unsigned long generation_ = 0;
    int running_ = 0;
    bool stopping_ = false;
    std::atomic<int> next_{0};
    int count_ = 0;
    Call call_ = nullptr;
    void* context_ = nullptr;
    std::vector<std::thread> helpers_;
};

} // namespace engine::render
