#pragma once

#include "server/records/RecordParser.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace server {

// Plays a record's replay with the rules the game played it with. Nothing when the replay
// reproduces the record's score, speed, clears, elements, difficulty and play time exactly (the
// record's digest is then set); otherwise why it does not. A record without a replay is not
// verified ("no replay").
std::optional<std::string> VerifyRecord(ParsedRecord& parsed);

// Replays run here, beside the request workers: a batch is shared among a few threads so a
// large submission neither holds one worker for long nor takes every core from the other requests.
class VerificationPool {
public:
    explicit VerificationPool(int threads);
    ~VerificationPool();
    VerificationPool(const VerificationPool&) = delete;
    VerificationPool& operator=(const VerificationPool&) = delete;

    // Verifies every record of `records`; the result of each record of a batch of `batchSize` by
    // its position (records without a replay, and those not asked for, give "no replay"). Returns
    // when all are done.
    std::vector<std::optional<std::string>> verify(const std::vector<ParsedRecord*>& records,
                                                   std::size_t batchSize);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace server
