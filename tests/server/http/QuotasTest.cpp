/*
 * Starts servers with very low limits and sends just past them, to see where the refusals begin
 * and what still gets through. Guest and account quotas are tested per client address, the record
 * quota per player. The helpers build complete, valid forms, so that the quota or the one intended
 * conflict decides each answer.
 */
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The quotas are counted in the database: on PostgreSQL a spawned server shares the suite's, so each
// test uses addresses of its own.
SpawnedServer::Options Limited(const std::vector<std::string>& limits) {
    return {!SuiteOnPostgres(), limits};
}

// The hash must be that of the same name, so both are made from the one argument.
Fields Guest(const std::string& name) {
    return {{"user[name]", name},
            {"method", "CREATE_GUEST"},
            {"validation_hash", std::to_string(NameHash(name))}};
}

// Both password fields are equal and long enough, which leaves the name and the email as the only
// possible conflicts.
Fields Account(const std::string& name, const std::string& email) {
    return {{"user[name]", name},
            {"user[email]", email},
            {"user[password]", "long enough 1"},
            {"user[password_confirmation]", "long enough 1"},
            {"method", "CREATE_ACCOUNT"}};
}

TEST(Quotas, GuestsAreMadeAFewAtATimePerAddress) {
    SpawnedServer server(Limited({"--guests-per-hour", "3"}));
    ServerClient client = server.client();
    // The last part lies between 10 and 209, so the address is valid for every process id: 12345
    // gives 145 + 10 = 155. Another run on the same database will usually get another address.
    const std::string from = "127.0.1." + std::to_string(10 + getpid() % 200);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(client.postFrom(from, "users", Guest(GuestName())).status, 200);
    auto refused = client.postFrom(from, "users", Guest(GuestName()));
    EXPECT_EQ(refused.status, 429);
    EXPECT_TRUE(refused.body["error"].is_string());
    EXPECT_FALSE(refused.retryAfter.empty());
    // another address is not held back
    EXPECT_EQ(
        client.postFrom("127.0.2." + std::to_string(10 + getpid() % 200), "users", Guest(GuestName())).status,
        200);
}

TEST(Quotas, AccountRequestsCountEvenWhenRefusedSoAddressesCannotBeProbed) {
    SpawnedServer server(Limited({"--account-attempts-per-hour", "4"}));
    ServerClient client = server.client();
    // Made from the client's usual address, so it takes nothing from the four attempts of the
    // address under test.
    TestPlayer owner = NewAccount(client);
    const std::string taken = owner.name + "@example.org";
    const std::string from = "127.0.3." + std::to_string(10 + getpid() % 200);
    std::vector<int> statuses;
    for (int i = 0; i < 6; ++i)
        statuses.push_back(client.postFrom(from, "users", Account(UniqueName("Probe"), taken)).status);
    // Each attempt has a new name, so the 409 is about the email. Four refused attempts fill the
    // quota, and from the fifth on the answer no longer tells whether the email is taken.
    EXPECT_EQ(statuses, (std::vector<int>{409, 409, 409, 409, 429, 429}));
}

TEST(Quotas, AnAccountStoresNoMoreGamesADayThanAPersonCanPlay) {
    // the suite's clock: the records are dated by it
    SpawnedServer server(
        Limited({"--records-per-day", "3", "--clock-file", std::getenv("ELEMORA_CLOCK_FILE")}));
    ServerClient client = server.client();
    TestPlayer player = NewGuest(client);
    std::vector<std::string> records;
    for (int i = 0; i < 5; ++i)
        records.push_back(Signed(player, Game(player, 100 + i)));
    auto first = Submit(client, player, {records[0], records[1]});
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["accepted_records"], 2);
    auto second = Submit(client, player, {records[2], records[3], records[4]});
    ASSERT_EQ(second.status, 200) << second.text;
    // Two of the three places were used, so only one of these games fits. The request still
    // answers 200, because one of its records counted.
    EXPECT_EQ(second.body["accepted_records"], 1);
    EXPECT_EQ(second.body["refused_records"], 2);
    // a record sent again (its answer lost) is still recognised, not counted again
    auto again = Submit(client, player, {records[0]});
    // The day's quota is full by now, so a duplicate must be recognised without needing a free
    // place.
    EXPECT_EQ(again.status, 200) << again.text;
    EXPECT_EQ(again.body["duplicate_records"], 1);
}

} // namespace
