/*
 * Puts a FreezingProxy between a spawned server and PostgreSQL to see how the server copes when
 * the database stops answering. The proxy must exist before the server, whose database URL carries
 * the proxy's port, and the guest must be created before the freeze because that needs a working
 * database. Both tests are skipped when the suite does not run on PostgreSQL.
 */
#include "FreezingProxy.h"
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <regex>

namespace {

TEST(DatabaseTimeouts, AHungDatabaseGives503InBoundedTimeAndDoesNotHoldUpTheStop) {
    if (!SuiteOnPostgres()) GTEST_SKIP() << "a PostgreSQL run checks this";
    const std::string url = std::getenv("ELEMORA_PG_URL");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(url, parts, std::regex(R"((.*@127\.0\.0\.1:)(\d+)(/.*))")));
    FreezingProxy proxy(std::stoi(parts[2]));
    const std::string viaProxy = parts[1].str() + std::to_string(proxy.port()) + parts[3].str();
    SpawnedServer server({true, {"--db", viaProxy, "--db-timeout-seconds", "2", "--workers", "2"}});
    ServerClient client = server.client();
    TestPlayer guest = NewGuest(client);
    ASSERT_FALSE(guest.token.empty());

    proxy.freeze();
    // Three requests against two workers: the third is answered only if a timed-out worker becomes
    // free again.
    for (int i = 0; i < 3; ++i) {
        auto stuck = client.post("block_game_profiles/update_flower", {}, guest.token);
        EXPECT_EQ(stuck.status, 503) << stuck.text;
    }
    // a stop does not wait for the hung database beyond its timeout
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitForExit(30), 0) << server.log();
}

TEST(DatabaseTimeouts, TheServerComesBackWhenTheDatabaseDoes) {
    if (!SuiteOnPostgres()) GTEST_SKIP() << "a PostgreSQL run checks this";
    const std::string url = std::getenv("ELEMORA_PG_URL");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(url, parts, std::regex(R"((.*@127\.0\.0\.1:)(\d+)(/.*))")));
    FreezingProxy proxy(std::stoi(parts[2]));
    const std::string viaProxy = parts[1].str() + std::to_string(proxy.port()) + parts[3].str();
    SpawnedServer server({true, {"--db", viaProxy, "--db-timeout-seconds", "2", "--workers", "2"}});
    ServerClient client = server.client();
    TestPlayer guest = NewGuest(client);
    proxy.freeze();
    EXPECT_EQ(client.post("block_game_profiles/update_flower", {}, guest.token).status, 503);
    proxy.thaw();
    int status = 0;
    // The first requests after the thaw may still fail, so up to ten are tried.
    for (int i = 0; i < 10 && status != 200; ++i)
        status = client.post("block_game_profiles/update_flower", {}, guest.token).status;
    EXPECT_EQ(status, 200);
}

} // namespace
