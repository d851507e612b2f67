#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace server {

// Thrown when the hashing queue is full: the request is answered 503 with a Retry-After.
class HashingBusy : public std::runtime_error {
public:
    HashingBusy() : std::runtime_error("password hashing is busy") {}
};

// Password hashes (64 MiB of memory and tens of milliseconds each) run at most `slots` at a time;
// at most `queueLimit` more wait for a slot, and anything beyond is refused at once, so a flood of
// hashing requests can neither exhaust memory nor occupy every request worker.
class HashingPool {
public:
    HashingPool(int slots, int queueLimit);

    // Runs `work` in a slot on the calling thread; throws HashingBusy when the queue is full.
    void run(const std::function<void()>& work);
    // Hashes running and requests waiting for a slot, now.
    std::pair<int, int> load();

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    int slots_;
    int queueLimit_;
    int running_ = 0;
    int waiting_ = 0;
};

} // namespace server
