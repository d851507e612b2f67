// A request sent with a key changes the player's amounts once, however often it arrives: in a row,
// at the same moment, or again after the server was killed between its commit and its answer.
#include "FaultProxy.h"
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

// One request of the table and what it should cost: the path is given without its
// "block_game_profiles/" prefix, and the change is a positive number that the checks subtract from
// the amount read before.
struct Keyed {
    std::string path;
    Fields fields;
    std::string amount; // the member of the flower record the request changes
    std::int64_t change;
};

// A guest with coins, elements and a seed in the ground.
struct Planted {
    ServerClient client;
    TestPlayer player;

    // Uses the suite's servers unless a client is passed in, as the kill test does to go through
    // its proxy. The plant is checked with EXPECT because an ASSERT returns from its function,
    // which a constructor does not allow.
    explicit Planted(ServerClient c = ServerClient()) : client(c) {
        player = NewGuest(client);
        EarnElementLevels(client, player, 2);
        auto planted = post("plant_seed", {{"plant_name", "Keyed"}, {"seed_type", "CHERRY"}});
        EXPECT_EQ(planted.status, 200) << planted.text;
    }
    Answer post(const std::string& path, const Fields& fields = {}) {
        return client.post("block_game_profiles/" + path, fields, player.token);
    }
    // Sends the same bytes for the same request each time, so two calls with one key differ in
    // nothing but their moment.
    Answer keyed(const Keyed& request, const std::string& key) {
        return client.postKeyed("block_game_profiles/" + request.path, request.fields, player.token, key);
    }
    // Asks the server for the flower record without a key, so the amount is read anew and not
    // taken from an answer stored under a key.
    std::int64_t amount(const std::string& member) {
        auto flower = post("update_flower");
        EXPECT_EQ(flower.status, 200) << flower.text;
        return flower.body[member].get<std::int64_t>();
    }
};

// The order matters: the burst and ownership tests take watering as entry 0 and the boost as entry
// 1.
const std::vector<Keyed> kAmountChanges = {
    {"water_plant", {{"water", "12"}}, "water", 12},
    {"purchase_boost",
     {{"air_boost", "1"},
      {"fire_boost", "0"},
      {"water_boost", "0"},
      {"earth_boost", "0"},
      {"coins", "10"},
      {"gems", "0"}},
     "coins",
     10},
};

std::string NewKey(const std::string& tag) {
    return UniqueName("k" + tag + "_");
}

} // namespace

TEST(RequestKeys, TheSameKeyTwiceIsAnsweredAlikeAndAppliedOnce) {
    for (const Keyed& request : kAmountChanges) {
        SCOPED_TRACE(request.path);
        // A new player for each request, so the amounts of one round do not carry over into the
        // next.
        Planted g;
        const std::int64_t before = g.amount(request.amount);
        const std::string key = NewKey("twice");
        Answer first = g.keyed(request, key);
        ASSERT_EQ(first.status, 200) << first.text;
        Answer again = g.keyed(request, key);
        EXPECT_EQ(again.status, 200) << again.text;
        EXPECT_EQ(again.text, first.text) << "the stored answer, not a new one";
        // The amount is read back separately, since two equal answers alone would not show that
        // the change was applied once.
        const std::int64_t once = g.amount(request.amount);
        EXPECT_EQ(once, before - request.change);
        EXPECT_EQ(once, first.body[request.amount].get<std::int64_t>());
        if (request.path == "water_plant") {
            // another key is another request
            EXPECT_EQ(g.keyed(request, NewKey("other")).status, 200);
            EXPECT_EQ(g.amount(request.amount), before - 2 * request.change);
        }
    }
}

TEST(RequestKeys, ManyCopiesAtOnceApplyOnce) {
    Planted g;
    const Keyed& water = kAmountChanges[0];
    const std::int64_t before = g.amount("water");
    const std::string key = NewKey("burst");
    // Sized before the threads start: each thread writes to its own element through a reference,
    // so the vector must not grow while they run, and no lock is needed.
    std::vector<Answer> answers(8);
    std::vector<std::thread> threads;
    for (auto& answer : answers)
        threads.emplace_back([&, client = g.client]() mutable {
            // Each thread posts through its own copy of the client, with the one key they all
            // share.
            answer = client.postKeyed("block_game_profiles/water_plant", water.fields, g.player.token, key);
        });
    for (auto& thread : threads)
        thread.join();
    for (const Answer& answer : answers) {
        EXPECT_EQ(answer.status, 200) << answer.text;
        EXPECT_EQ(answer.text, answers[0].text);
    }
    EXPECT_EQ(g.amount("water"), before - 12);
}

TEST(RequestKeys, AKeyBelongsToItsPlayerAndItsPath) {
    Planted a, b;
    const std::string key = NewKey("shared");
    // Read before either request, so the check below sees whether b's own watering took its 12
    // although a had already used the key.
    const std::int64_t water = b.amount("water");
    ASSERT_EQ(a.keyed(kAmountChanges[0], key).status, 200);
    EXPECT_EQ(b.keyed(kAmountChanges[0], key).status, 200) << "another player's key is not this one's";
    EXPECT_EQ(b.amount("water"), water - 12);
    // The same player and key as the watering above but another path: this is refused, neither
    // applied nor answered with the stored watering.
    Answer otherPath = a.keyed(kAmountChanges[1], key);
    EXPECT_EQ(otherPath.status, 422) << otherPath.text;
    EXPECT_TRUE(otherPath.body["error"].is_string());
    // One key of 65 characters, one with a space and one with a control character.
    for (const std::string& bad : {std::string(65, 'a'), std::string("two words"), std::string("k\x01")}) {
        Answer refused = a.keyed(kAmountChanges[0], bad);
        EXPECT_EQ(refused.status, 400) << refused.text;
    }
}

// The answer is lost on its way (the connection closes after the server committed), the server is
// killed, and a new one on the same database is asked again with the same key.
TEST(RequestKeys, AfterAKillBetweenCommitAndAnswerTheKeyStillHoldsTheAnswer) {
    const bool postgres = SuiteOnPostgres();
    // the suite's clock, which other tests move: the games played here are dated by it
    const std::vector<std::string> clock = {"--clock-file", std::getenv("ELEMORA_CLOCK_FILE")};
    // Killed servers stay in the list until the test ends; the first one's database file is what
    // the later ones open.
    std::vector<std::unique_ptr<SpawnedServer>> servers;
    servers.push_back(std::make_unique<SpawnedServer>(SpawnedServer::Options{!postgres, clock}));
    const std::string database = postgres ? "" : "sqlite:" + servers[0]->databaseFile();
    // The client knows the proxy's port only, so the server behind it can be replaced without the
    // client noticing.
    testsupport::FaultProxy proxy(servers.back()->port());
    Planted g{ServerClient(proxy.Port())};
    for (const Keyed& request : kAmountChanges) {
        SCOPED_TRACE(request.path);
        const std::int64_t before = g.amount(request.amount);
        const std::string key = NewKey("kill");
        // Set after the amount was read and for this path alone, so the cut hits the keyed request
        // and not the reads around it.
        proxy.Add({request.path, testsupport::Fault::CutAnswer});
        Answer lost = g.keyed(request, key);
        EXPECT_EQ(lost.status, 0) << "the answer never arrived";
        // Without this the test could pass on a request that never reached the server, where the
        // retry would simply be the first try.
        ASSERT_EQ(proxy.Answered(request.path), 1) << "the server handled it";

        // SIGKILL cannot be caught, so the old process gets no chance to save anything; what the
        // new one knows of the key comes from the database.
        servers.back()->signal(SIGKILL);
        // The old process must be gone before the next one opens the same database.
        ASSERT_NE(servers.back()->waitForExit(10), -1);
        servers.push_back(
            std::make_unique<SpawnedServer>(SpawnedServer::Options{!postgres, clock, 0, database}));
        proxy.Retarget(servers.back()->port());

        Answer asked = g.keyed(request, key);
        ASSERT_EQ(asked.status, 200) << asked.text;
        EXPECT_EQ(asked.body[request.amount].get<std::int64_t>(), before - request.change);
        EXPECT_EQ(g.amount(request.amount), before - request.change) << "changed once";
        EXPECT_EQ(g.keyed(request, key).text, asked.text);
        // Three answers passed on this path: the one cut off, the retry after the restart and the
        // repeat just above.
        EXPECT_EQ(proxy.Answered(request.path), 3);
    }
}
