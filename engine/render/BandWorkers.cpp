/*
 * Shares numbered jobs between the calling thread and a fixed set of helpers. run publishes a
 * batch under the mutex and bumps generation_ to wake the helpers; all threads then draw indices
 * from next_ until they pass count_. The batch fields are shared, so only one run may be active at
 * a time.
 */
#include "engine/render/BandWorkers.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine::render {

int BandWorkers::UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency may return 0 when it does not know.
    return std::max(1u, std::thread::hardware_concurrency());
}

BandWorkers::BandWorkers(int threads) {
    for (int i = 1; i < threads; ++i)
        helpers_.emplace_back([this] { helperLoop(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void BandWorkers::run(int count, Call call, void* context) {
    if (helpers_.empty() || count <= 1) {
        for (int i = 0; i < count; ++i)
            call(context, i);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        count_ = count;
        call_ = call;
        context_ = context;
        next_.store(0, std::memory_order_relaxed);
        // Every helper must check in for each batch, even if it got no job; so none can still be
        // reading these fields when the next batch overwrites them.
        running_ = static_cast<int>(helpers_.size());
        ++generation_;
    }
    wake_.notify_all();
    takeJobs();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return running_ == 0; });
}

void BandWorkers::takeJobs() {
    // With 3 jobs and 2 threads, indices 0 to 2 run once each, and 3 and 4 tell the threads to
    // stop.
    for (int index = next_.fetch_add(1); index < count_; index = next_.fetch_add(1))
        call_(context_, index);
}

void BandWorkers::helperLoop() {
    unsigned long seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        takeJobs();
        bool last;
        {
            std::lock_guard lock(mutex_);
            last = --running_ == 0;
        }
        if (last) finished_.notify_one();
    }
}

} // namespace engine::render
