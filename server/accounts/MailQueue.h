#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace server {

// Work done after its request has been answered, one job at a time on a thread of its own: a
// reset request answers at once whatever the address, so its time cannot tell whether the address
// belongs to an account. At most `limit` jobs wait; the rest are dropped (and said so). Jobs still
// waiting when the queue is destroyed are done first. A job starts a moment after it was posted,
// once its request's answer is out: its work must not slow that answer down either.
class MailQueue {
public:
    explicit MailQueue(std::size_t limit = 1000);
    ~MailQueue();
    MailQueue(const MailQueue&) = delete;
    MailQueue& operator=(const MailQueue&) = delete;

    // False when the queue is full (the job is dropped).
    bool post(std::function<void()> job);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    struct Job {
        std::chrono::steady_clock::time_point ready;
        std::function<void()> work;
    };
    std::deque<Job> jobs_;
    std::size_t limit_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace server
