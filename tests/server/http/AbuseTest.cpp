/*
 * Sends a server more requests than it should serve and checks which are refused, with what
 * status, and who is still let in. The hashing tests and the burst of guesses start a server of
 * their own with limits set for the test, while the other two use the default client. Burst
 * supplies the simultaneous load and counts the statuses that come back.
 */
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Name and e-mail are separate so that a test can make just one of them clash with an existing
// account; the rest of the form is valid.
Fields AccountFields(const std::string& name, const std::string& email) {
    return {{"user[name]", name},
            {"user[email]", email},
            {"user[password]", "long enough 1"},
            {"user[password_confirmation]", "long enough 1"},
            {"method", "CREATE_ACCOUNT"}};
}

// Runs `count` requests at once, one per thread; the statuses that came back, counted.
std::map<int, int> Burst(int count, const std::function<Answer(int)>& request,
                         std::vector<Answer>* answers = nullptr) {
    // Holds every thread until all have arrived, so the requests really overlap. The number must
    // equal the number of threads started, or they would wait for ever.
    std::barrier start(count);
    std::mutex mutex;
    std::map<int, int> statuses;
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            Answer answer = request(i);
            // Taken only after the answer is in: locking around the request would send them one by
            // one. It guards both the map and the vector, whose order is therefore that of
            // arrival.
            std::lock_guard lock(mutex);
            ++statuses[answer.status];
            if (answers) answers->push_back(answer);
        });
    // The threads refer to locals of this function, so they all have to finish before it returns.
    for (auto& thread : threads)
        thread.join();
    return statuses;
}

TEST(Hashing, CheapRefusalsComeBeforeTheHashAndHashingIsLimitedPerAddress) {
    SpawnedServer server({true, {"--hashes-per-minute", "3"}});
    ServerClient client = server.client();
    TestPlayer taken = NewAccount(client); // the first of the three
    // a taken name, a taken address and a bogus reset link never reach the hash: no 429 however many
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(client.post("users", AccountFields(taken.name, UniqueName("m") + "@example.org")).status,
                  409);
        EXPECT_EQ(
            client.post("users", AccountFields(UniqueName("Fresh"), taken.name + "@example.org")).status,
            409);
        EXPECT_EQ(client
                      .post("password_resets/complete", {{"password_reset[token]", std::string(64, 'a')},
                                                         {"password_reset[password]", "new password 1"}})
                      .status,
                  422);
    }
    // These two are the second and third hash of the minute. Had any of the 18 refusals above been
    // counted, one of them would get 429.
    for (int i = 0; i < 2; ++i) {
        const std::string name = UniqueName("Fresh");
        EXPECT_EQ(client.post("users", AccountFields(name, name + "@example.org")).status, 200);
    }
    // Name and address are new again, so nothing but the hashing limit can refuse this request.
    const std::string name = UniqueName("Fresh");
    auto limited = client.post("users", AccountFields(name, name + "@example.org"));
    EXPECT_EQ(limited.status, 429) << limited.text;
    EXPECT_TRUE(limited.body["error"].is_string());
    // atoi gives 0 for a missing or unreadable header, which fails this check too.
    EXPECT_GE(std::atoi(limited.retryAfter.c_str()), 1) << "Retry-After: " << limited.retryAfter;
    // a light request is not limited
    EXPECT_EQ(client.get("block_game_high_scores", taken.token).status, 200);
}

TEST(Hashing, PastTheQueueLimitHashingRequestsAre503WithRetryAfter) {
    SpawnedServer server({true, {"--hash-slots", "1", "--hash-queue", "1", "--workers", "16"}});
    std::vector<Answer> answers;
    // With one request hashing and one waiting, some of the twelve must be turned away. How many
    // depends on timing, so the test asks for at least one of each status and for no third kind.
    auto statuses = Burst(
        12,
        [&](int) {
            ServerClient client = server.client();
            const std::string name = UniqueName("Flood");
            return client.post("users", AccountFields(name, name + "@example.org"));
        },
        &answers);
    EXPECT_GE(statuses[200], 1);
    EXPECT_GE(statuses[503], 1);
    EXPECT_EQ(statuses[200] + statuses[503], 12);
    for (const auto& answer : answers)
        if (answer.status == 503) {
            EXPECT_FALSE(answer.retryAfter.empty());
            EXPECT_TRUE(answer.body["error"].is_string());
        }
}

TEST(LockOuts, BogusTokensUnderANameNeverLockTheOwnerOut) {
    ServerClient client;
    TestPlayer owner = NewAccount(client, "owner password");
    for (int i = 0; i < 11; ++i) {
        // Sixty-four times the same digit, another digit each time until the eleventh repeats the
        // first. Eleven tries are one more than the ten wrong passwords that the next test sees
        // let through.
        auto bogus = client.post("sessions", {{"user[name]", owner.name}}, std::string(64, '0' + i % 10));
        EXPECT_EQ(bogus.status, 401);
    }
    EXPECT_EQ(client.post("sessions", {{"user[name]", owner.name}}, owner.token).status, 200);
    EXPECT_EQ(
        client.post("sessions", {{"user[name]", owner.name}, {"user[password]", "owner password"}}).status,
        200);
}

TEST(LockOuts, WrongPasswordsNeverThrottleAValidToken) {
    ServerClient client;
    TestPlayer owner = NewAccount(client, "owner password");
    int refused = 0;
    // The comparison adds 1 for each 429 and 0 for any other answer.
    for (int i = 0; i < 12; ++i)
        refused += client
                       .post("sessions",
                             {{"user[name]", owner.name}, {"user[password]", "guess " + std::to_string(i)}})
                       .status == 429;
    EXPECT_EQ(refused, 2); // the eleventh and twelfth
    auto resumed = client.post("sessions", {{"user[name]", owner.name}}, owner.token);
    EXPECT_EQ(resumed.status, 200) << resumed.text;
}

TEST(LockOuts, ABurstOfGuessesGetsNoMoreThroughThanTheLimit) {
    // The hash queue has room for all 40 guesses, so none should be answered 503 and the counts
    // below show the guess limit alone.
    SpawnedServer server(
        {!SuiteOnPostgres(), {"--hashes-per-minute", "0", "--hash-queue", "64", "--workers", "32"}});
    ServerClient setup = server.client();
    TestPlayer owner = NewAccount(setup, "owner password");
    auto statuses = Burst(40, [&](int i) {
        ServerClient client = server.client();
        return client.post("sessions",
                           {{"user[name]", owner.name}, {"user[password]", "guess " + std::to_string(i)}});
    });
    // Exactly ten, even though all arrive together: checking the limit and counting the guess must
    // act as one step. If guesses were counted only after their hash, many could pass the check
    // before the first was recorded.
    EXPECT_EQ(statuses[401], 10);
    EXPECT_EQ(statuses[429], 30);
}

} // namespace
