/*
 * Sends two conflicting requests at the same moment and checks that the outcome is one that some
 * order of the two could give. Each thread opens its own client and then waits at a barrier, so
 * that connection setup does not spread the requests apart. Which one wins is left open, so the
 * tests compare the sorted statuses or both players' views. The races are repeated with fresh
 * players, since a single round may happen to run in sequence.
 */
#include "Players.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

namespace {

// Compares ids only and gives false for an empty or missing list.
bool Lists(const nlohmann::json& people, std::int64_t id) {
    for (const auto& person : people)
        if (person["id"] == id) return true;
    return false;
}

TEST(Races, AnAcceptAndARefusalAtOnceLeaveNoOneSidedFriendship) {
    ServerClient client;
    TestPlayer bob = NewAccount(client);
    // Bob stays the same while the askers change, so his friends pile up over the trials; the
    // lists are therefore searched for this trial's asker.
    for (int trial = 0; trial < 20; ++trial) {
        TestPlayer asker = NewAccount(client);
        ASSERT_EQ(client.post("friendships/add_friend", {{"friend_name", bob.name}}, asker.token).status,
                  200);
        std::barrier start(2);
        // Each thread writes only its own slot and both are joined before the slots are read, so
        // no lock is needed.
        int statuses[2] = {0, 0};
        std::vector<std::thread> answers;
        for (int accept = 0; accept < 2; ++accept)
            answers.emplace_back([&, accept] {
                // The loop variable is captured by value because it moves on while the thread
                // runs; everything else is shared by reference and outlives the joins.
                ServerClient own;
                start.arrive_and_wait();
                statuses[accept] =
                    own.post("friendships/confirm_friendship",
                             {{"friend_id", std::to_string(asker.id)}, {"accept", std::to_string(accept)}},
                             bob.token)
                        .status;
            });
        for (auto& thread : answers)
            thread.join();
        // one of them wins, the other finds the request gone
        EXPECT_EQ(std::min(statuses[0], statuses[1]), 200) << trial;
        EXPECT_EQ(std::max(statuses[0], statuses[1]), 404) << trial;
        const bool bobSees =
            Lists(client.post("friendships/friends", {}, bob.token).body["friends"], asker.id);
        const bool askerSees =
            Lists(client.post("friendships/friends", {}, asker.token).body["friends"], bob.id);
        // Whether they are friends depends on the winner. Only a difference between the two views
        // is an error.
        EXPECT_EQ(bobSees, askerSees) << "one-sided friendship in trial " << trial;
    }
}

TEST(Races, TwoPlayersAskingEachOtherAtOnceBecomeFriends) {
    ServerClient client;
    for (int trial = 0; trial < 6; ++trial) {
        TestPlayer one = NewAccount(client), two = NewAccount(client);
        std::barrier start(2);
        int statuses[2] = {0, 0};
        std::vector<std::thread> asks;
        for (int i = 0; i < 2; ++i)
            asks.emplace_back([&, i] {
                ServerClient own;
                // The two threads ask in opposite directions, each with its own player's token.
                const TestPlayer& asker = i == 0 ? one : two;
                const TestPlayer& asked = i == 0 ? two : one;
                start.arrive_and_wait();
                statuses[i] =
                    own.post("friendships/add_friend", {{"friend_name", asked.name}}, asker.token).status;
            });
        for (auto& thread : asks)
            thread.join();
        // Neither request may fail: whichever comes second has to be taken as the acceptance of
        // the first.
        EXPECT_EQ(statuses[0], 200) << trial;
        EXPECT_EQ(statuses[1], 200) << trial;
        // both asked: that is a yes on both sides, never two requests crossing
        for (const auto& [me, other] : {std::pair{&one, &two}, std::pair{&two, &one}}) {
            auto lists = client.post("friendships/friends", {}, me->token).body;
            EXPECT_TRUE(Lists(lists["friends"], other->id)) << trial << ": " << lists.dump();
            // A leftover request beside the friendship would mean that the two were stored without
            // seeing each other.
            EXPECT_FALSE(Lists(lists["requests"], other->id)) << trial << ": " << lists.dump();
        }
    }
}

TEST(Races, TwoGuestsTakingOneNameAtOnceGetA409NotA503) {
    ServerClient client;
    for (int trial = 0; trial < 5; ++trial) {
        TestPlayer first = NewGuest(client), second = NewGuest(client);
        // The one value both threads share; the emails differ, so only the name can collide.
        const std::string name = UniqueName("Same");
        std::barrier start(2);
        int statuses[2] = {0, 0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 2; ++i)
            threads.emplace_back([&, i] {
                ServerClient own;
                const TestPlayer& guest = i == 0 ? first : second;
                start.arrive_and_wait();
                // Turns an existing guest into an account, with the guest's token saying which
                // one.
                statuses[i] = own.post("users",
                                       {{"user[name]", name},
                                        {"user[email]", UniqueName("e") + "@example.org"},
                                        {"user[password]", "long enough 1"},
                                        {"user[password_confirmation]", "long enough 1"},
                                        {"method", "UPDATE_GUEST"}},
                                       guest.token)
                                  .status;
            });
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(std::min(statuses[0], statuses[1]), 200) << trial;
        // The loser must get the same answer as for a name taken long ago, not a server error from
        // the collision in the database.
        EXPECT_EQ(std::max(statuses[0], statuses[1]), 409) << trial;
    }
}

} // namespace
