/*
 * Runs posted jobs one by one, in order, on a background thread. Each job gets a start time 20
 * milliseconds ahead, and the worker sleeps until the front one is due. One mutex guards the deque
 * and the stopping flag.
 */
#include "server/accounts/MailQueue.h"

#include <exception>
#include <iostream>

namespace server {

// thread_ is declared last, so the other members exist before the worker starts using them.
MailQueue::MailQueue(std::size_t limit) : limit_(limit), thread_([this] { work(); }) {}

MailQueue::~MailQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool MailQueue::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (jobs_.size() >= limit_) return false;
        jobs_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(20), std::move(job)});
    }
    wake_.notify_one();
    return true;
}

void MailQueue::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return; // stopping, and everything done
            // True means stopping was set during the sleep; the next round then skips this delay
            // and drains the queue.
            if (!stopping_ && wake_.wait_until(lock, jobs_.front().ready, [this] { return stopping_; }))
                continue;
            job = std::move(jobs_.front().work);
            jobs_.pop_front();
        }
        // Runs with the mutex released, so a slow job does not hold up post.
        try {
            job();
        } catch (const std::exception& error) {
            std::cerr << "elemora-server: a reset mail was not sent: " << error.what() << "\n";
        }
    }
}

} // namespace server
