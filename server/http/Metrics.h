#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

// Durations counted into fixed buckets (seconds), for the Prometheus text format.
class Histogram {
public:
    static constexpr std::array<double, 10> bounds = {0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,  0.1,    0.25,  1,    5};
    void observe(double seconds);
    void render(std::string& out, std::string_view name, std::string_view help) const;

private:
    std::array<std::atomic<std::uint64_t>, bounds.size() + 1> counts_{};
    std::atomic<std::uint64_t> micros_{0};
};

// What an operator's monitoring reads from GET /metrics: requests by status and their times,
// time spent in database transactions, the password-hashing queue, open connections, and
// requests and connections refused by each limit. One per process; counting never blocks.
class Metrics {
public:
    static Metrics& instance();

    void countAnswer(int status, double seconds);
    void countRefused(std::string_view limit);
    void databaseTime(double seconds) { database_.observe(seconds); }
    void connectionOpened() { ++connections_; }
    void connectionClosed() { --connections_; }
    // How many hashing requests run and wait, asked for when the page is made.
    void watchHashing(std::function<std::pair<int, int>()> probe);

    std::string render() const;

private:
    static constexpr std::array<std::string_view, 6> limits_ = {
        "connections", "body_memory", "slow_request", "rate_limit", "hashing_queue", "other"};
    std::array<std::atomic<std::uint64_t>, 600> answers_{};
    std::array<std::atomic<std::uint64_t>, limits_.size()> refused_{};
    Histogram requests_;
    Histogram database_;
    std::atomic<std::int64_t> connections_{0};
    mutable std::mutex probeMutex_;
    std::function<std::pair<int, int>()> hashing_;
};

} // namespace server
