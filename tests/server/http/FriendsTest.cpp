/*
 * Walks pairs of players through the friendship requests over HTTP and checks both sides' lists
 * after each answer. A request starts one-sided, then becomes a friendship by a confirmation or by
 * a request in the other direction, or disappears when refused. Access to the other's garden
 * follows that state, so the same show_friend call is expected to change its status as a test
 * proceeds.
 */
#include "Players.h"

#include <gtest/gtest.h>

namespace {

// True when one entry has both the id and the name of the player; a right id under a wrong name
// does not count. An empty list gives false, and so does a missing one, because it reads as null
// and has nothing to iterate.
bool Lists(const nlohmann::json& people, const TestPlayer& player) {
    for (const auto& person : people)
        if (person["id"] == player.id && person["name_formatted"] == player.name) return true;
    return false;
}

TEST(Friends, RequestAcceptListAndVisit) {
    ServerClient client;
    TestPlayer ann = NewAccount(client);
    TestPlayer bob = NewAccount(client);
    auto sent = client.post("friendships/add_friend", {{"friend_name", bob.name}}, ann.token);
    ASSERT_EQ(sent.status, 200) << sent.text;
    // Asking again while the first request is open is a conflict. The login further down still
    // counts one request, so the repeat added none.
    EXPECT_EQ(client.post("friendships/add_friend", {{"friend_name", bob.name}}, ann.token).status, 409);
    EXPECT_EQ(
        client.post("friendships/show_friend", {{"friend_id", std::to_string(bob.id)}}, ann.token).status,
        403);

    auto bobs = client.post("friendships/friends", {{"user[id]", std::to_string(bob.id)}}, bob.token);
    ASSERT_EQ(bobs.status, 200);
    EXPECT_TRUE(Lists(bobs.body["requests"], ann));
    EXPECT_TRUE(bobs.body["friends"].empty());
    // The session token stands in for the password here; the login answer carries the number of
    // open requests.
    auto login = client.post("sessions", {{"user[name]", bob.name}}, bob.token);
    EXPECT_EQ(login.body["num_friend_requests"], 1);
    // the one asked may look at the asker's garden before answering; the asker may not yet
    auto asker = client.post("friendships/show_friend", {{"friend_id", std::to_string(ann.id)}}, bob.token);
    EXPECT_EQ(asker.status, 200) << asker.text;
    EXPECT_EQ(asker.body["flower_state"], "UNPLANTED");

    // "1" accepts and "0" refuses. The answer already holds both lists after the change, so the
    // request must have moved from one to the other.
    auto accepted = client.post("friendships/confirm_friendship",
                                {{"friend_id", std::to_string(ann.id)}, {"accept", "1"}}, bob.token);
    ASSERT_EQ(accepted.status, 200);
    EXPECT_TRUE(accepted.body["requests"].empty());
    EXPECT_TRUE(Lists(accepted.body["friends"], ann));
    // The friendship has to show from the asker's side too, although only Bob confirmed it.
    auto anns = client.post("friendships/friends", {{"user[id]", std::to_string(ann.id)}}, ann.token);
    EXPECT_TRUE(Lists(anns.body["friends"], bob));

    // The very call that gave 403 before the acceptance.
    auto visit = client.post("friendships/show_friend", {{"friend_id", std::to_string(bob.id)}}, ann.token);
    ASSERT_EQ(visit.status, 200) << visit.text;
    // Only the presence of these members is checked, so a failure names the one that is missing;
    // the flower state alone has a fixed value for a new account.
    for (const char* member : {"flower_data", "fruit_type", "dna", "flower_state", "sunshine", "wind_speed",
                               "earth_level", "soil_moisture"})
        EXPECT_TRUE(visit.body.contains(member)) << member;
    EXPECT_EQ(visit.body["flower_state"], "UNPLANTED");
}

TEST(Friends, RefusedRequestsAndStrangersSeeNothing) {
    ServerClient client;
    TestPlayer bob = NewAccount(client);
    TestPlayer carl = NewAccount(client);
    ASSERT_EQ(client.post("friendships/add_friend", {{"friend_name", bob.name}}, carl.token).status, 200);
    auto refused = client.post("friendships/confirm_friendship",
                               {{"friend_id", std::to_string(carl.id)}, {"accept", "0"}}, bob.token);
    ASSERT_EQ(refused.status, 200);
    EXPECT_FALSE(Lists(refused.body["requests"], carl));
    EXPECT_FALSE(Lists(refused.body["friends"], carl));
    // A refused asker is kept out just as one still waiting for an answer.
    EXPECT_EQ(
        client.post("friendships/show_friend", {{"friend_id", std::to_string(bob.id)}}, carl.token).status,
        403);
    // The refusal used up the request, so a later yes has nothing left to accept. Carl would have
    // to ask again.
    EXPECT_EQ(client
                  .post("friendships/confirm_friendship",
                        {{"friend_id", std::to_string(carl.id)}, {"accept", "1"}}, bob.token)
                  .status,
              404);
    // An id that is not a number is bad input, 422, unlike a well-formed id without an open
    // request, 404.
    EXPECT_EQ(client.post("friendships/confirm_friendship", {{"friend_id", "x"}, {"accept", "1"}}, bob.token)
                  .status,
              422);
}

TEST(Friends, TwoRequestsMakeAFriendship) {
    ServerClient client;
    TestPlayer dee = NewAccount(client);
    TestPlayer eve = NewAccount(client);
    ASSERT_EQ(client.post("friendships/add_friend", {{"friend_name", eve.name}}, dee.token).status, 200);
    // Dee's request is already open, so Eve's own request counts as her acceptance and no
    // confirmation is sent.
    auto both = client.post("friendships/add_friend", {{"friend_name", dee.name}}, eve.token);
    ASSERT_EQ(both.status, 200);
    EXPECT_TRUE(Lists(both.body["friends"], dee));
}

TEST(Friends, RefusesGuestsUnknownNamesAndOneself) {
    ServerClient client;
    TestPlayer fay = NewAccount(client);
    TestPlayer guest = NewGuest(client);
    EXPECT_EQ(client.post("friendships/add_friend", {{"friend_name", fay.name}}, guest.token).status, 403);
    // A guest's name gets the same 404 as a name nobody has, so guests can neither ask nor be
    // asked.
    EXPECT_EQ(client.post("friendships/add_friend", {{"friend_name", guest.name}}, fay.token).status, 404);
    EXPECT_EQ(client.post("friendships/add_friend", {{"friend_name", "nobody_at_all"}}, fay.token).status,
              404);
    auto self = client.post("friendships/add_friend", {{"friend_name", fay.name}}, fay.token);
    EXPECT_EQ(self.status, 422);
    EXPECT_TRUE(self.body["error"].is_string());
}

} // namespace
