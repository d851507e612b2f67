/*
 * Limits concurrent work with two counters under one mutex: a caller takes a slot or waits for
 * one, then runs the work on its own thread with the mutex released.
 */
#include "server/accounts/HashingPool.h"

#include <algorithm>

namespace server {

HashingPool::HashingPool(int slots, int queueLimit)
    : slots_(std::max(1, slots)), queueLimit_(std::max(0, queueLimit)) {}

void HashingPool::run(const std::function<void()>& work) {
    {
        std::unique_lock lock(mutex_);
        if (running_ >= slots_) {
            if (waiting_ >= queueLimit_) throw HashingBusy();
            ++waiting_;
            // A newcomer can take the freed slot before the woken waiter holds the lock, so the
            // condition is tested again.
            freed_.wait(lock, [this] { return running_ < slots_; });
            --waiting_;
        }
        ++running_;
    }
    // The destructor gives the slot back even when the work throws.
    struct Release {
        HashingPool& pool;
        ~Release() {
            {
                std::lock_guard lock(pool.mutex_);
                --pool.running_;
            }
            pool.freed_.notify_one();
        }
    } release{*this};
    work();
}

std::pair<int, int> HashingPool::load() {
    std::lock_guard lock(mutex_);
    return {running_, waiting_};
}

} // namespace server
