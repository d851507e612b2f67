/*
 * Checks records by playing their replays again and comparing the outcome with what each record
 * claims. VerifyRecord does this for one record; VerificationPool spreads a batch over worker
 * threads that share one job queue under a mutex. The caller of verify blocks until its own jobs
 * are done, and gets one slot per batch position, empty where the record was confirmed.
 */
#include "server/records/RecordVerification.h"

#include "rules/Replay.h"
#include "rules/ReplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <latch>

namespace server {

namespace {

std::string Mismatch(const char* what, long long claimed, long long played) {
    return std::string("replay gives ") + what + " " + std::to_string(played) + ", record claims " +
           std::to_string(claimed);
}

} // namespace

// Returns nothing when the claims match, otherwise the reason for refusal.
std::optional<std::string> VerifyRecord(ParsedRecord& parsed) {
    common::GameRecord& r = parsed.record;
    if (r.replay.empty()) return "no replay";
    const std::optional<rules::Replay> replay = rules::ReadReplay(r.replay);
    if (!replay) return "not a replay";
    const rules::ReplayOutcome outcome = rules::PlayReplay(*replay);
    if (!outcome.Played()) return "replay " + outcome.fault;
    const puzzle::FinishedGame& game = outcome.game;
    struct Check {
        const char* what;
        long long claimed, played;
    };
    // Compared exactly and in this order, and the first difference is the one reported. Time is
    // rounded down, so a game of 83.9 seconds must be claimed as 83. The earned array runs water,
    // earth, air, fire, void.
    const Check checks[] = {
        {"score", r.score, game.score},
        {"speed", r.speed, game.speed},
        {"clears", r.clears, game.clears},
        {"difficulty", r.difficulty, game.difficulty},
        {"time", r.time, static_cast<long long>(std::floor(game.seconds))},
        {"water", r.water, game.earned[0]},
        {"earth", r.earth, game.earned[1]},
        {"air", r.air, game.earned[2]},
        {"fire", r.fire, game.earned[3]},
        {"void", r.voidAmount, game.earned[4]},
    };
    for (const Check& check : checks)
        if (check.claimed != check.played) return Mismatch(check.what, check.claimed, check.played);
    // Set only after every check has passed, so a refused record keeps its previous digest.
    parsed.replayDigest = rules::ReplayDigest(*replay);
    return std::nullopt;
}

VerificationPool::VerificationPool(int threads) {
    // At least one thread is started even for zero or less, as verify would otherwise wait
    // forever.
    for (int k = 0; k < std::max(1, threads); ++k)
        threads_.emplace_back([this] { work(); });
}

VerificationPool::~VerificationPool() {
    {
        // Changing the flag under the mutex keeps a worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void VerificationPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tests the queue rather than the flag, so jobs still queued at shutdown are finished
            // before the thread ends.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the lock released, so other workers can take jobs meanwhile.
        job();
    }
}

std::vector<std::optional<std::string>> VerificationPool::verify(const std::vector<ParsedRecord*>& records,
                                                                 std::size_t batchSize) {
    // Slots follow batch positions, so batchSize must exceed the highest position: accepted
    // records at 0 and 2 need three slots. Those without a job keep this text.
    std::vector<std::optional<std::string>> results(batchSize, std::string("no replay"));
    std::vector<ParsedRecord*> withReplay;
    for (ParsedRecord* parsed : records)
        if (!parsed->record.replay.empty()) withReplay.push_back(parsed);
    if (withReplay.empty()) return results;
    // One job per record: the threads take the next as they finish, so one long game does not
    // hold the others back.
    std::latch done(static_cast<std::ptrdiff_t>(withReplay.size()));
    {
        std::lock_guard lock(mutex_);
        for (ParsedRecord* parsed : withReplay)
            jobs_.push_back([&results, &done, parsed] {
                try {
                    results[parsed->position] = VerifyRecord(*parsed);
                } catch (const std::exception&) {
                    // Catching here lets the count-down below still happen; an escaping exception
                    // would end the program.
                    results[parsed->position] = "replay could not be played";
                }
                done.count_down();
            });
    }
    ready_.notify_all();
    done.wait();
    return results;
}

} // namespace server
