/*
 * Plays the garden through the block_game_profiles endpoints, from planting to selling the fruit,
 * with refusals checked at each stage. A Gardener supplies a guest who has already earned element
 * levels and resources, and sends each post with that guest's token. Time passes through
 * ClockAdvance, and the flower is fetched again afterwards to see its effect. Charges are checked
 * as differences from amounts read earlier, so the tests do not depend on the starting totals.
 */
#include "Players.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

struct Gardener {
    ServerClient client;
    TestPlayer player;

    // The submitted game gives the new guest the coins, water and air that the tests spend,
    // besides the levels. An ASSERT failing inside EarnElementLevels returns from that helper
    // alone, so the test body would still run.
    Gardener() {
        player = NewGuest(client);
        EarnElementLevels(client, player, 2);
    }
    Answer post(const std::string& path, const Fields& fields = {}) {
        return client.post("block_game_profiles/" + path, fields, player.token);
    }
    nlohmann::json flower() {
        auto answer = post("update_flower");
        EXPECT_EQ(answer.status, 200) << answer.text;
        return answer.body;
    }
    // Waits in garden time, keeping the soil watered, until the flower reaches `state`.
    nlohmann::json growUntil(const std::string& state, int maxHours) {
        nlohmann::json f = flower();
        // Gives up after maxHours rounds and returns the last flower whether or not the state was
        // reached, so callers must check flower_state themselves.
        for (int hour = 0; hour < maxHours && f["flower_state"] != state; ++hour) {
            ClockAdvance(3600);
            f = flower();
            // Tops the soil up by exactly what is missing: with a maximum of 200 and a moisture of
            // 150 it posts 50. The answer to that post replaces f, so the loop condition sees the
            // newest state.
            int room = f["max_soil_moisture"].get<int>() - f["soil_moisture"].get<int>();
            if (room > 0) f = post("water_plant", {{"water", std::to_string(room)}}).body;
        }
        return f;
    }
};

// Checks that the body is an object before indexing it, because nlohmann throws when a key is
// looked up in a string or an array.
void ExpectRefusal(const Answer& answer, int status) {
    EXPECT_EQ(answer.status, status) << answer.text;
    EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << answer.text;
}

TEST(Garden, APlantGrowsFromSeedToSoldFruit) {
    Gardener g;
    auto start = g.flower();
    EXPECT_EQ(start["flower_state"], "UNPLANTED");
    EXPECT_GE(start["water_level"].get<int>(), 2);
    const int coins = start["coins"];

    // This name has 16 characters and is refused, while the 15 of the one planted below are
    // accepted, which pins the limit from both sides.
    ExpectRefusal(g.post("plant_seed", {{"plant_name", "Sixteen chars ok"}, {"seed_type", "CHERRY"}}), 422);
    ExpectRefusal(g.post("plant_seed", {{"plant_name", "Rose"}, {"seed_type", "ROSE"}}), 422);
    // Watering bare ground conflicts with the garden's state, hence 409 rather than the 422 given
    // for bad values.
    ExpectRefusal(g.post("water_plant", {{"water", "5"}}), 409);
    auto planted = g.post("plant_seed", {{"plant_name", "Fifteen chars!!"}, {"seed_type", "CHERRY"}});
    ASSERT_EQ(planted.status, 200) << planted.text;
    EXPECT_EQ(planted.body["flower_state"], "SEED");
    EXPECT_EQ(planted.body["flower_name"], "Fifteen chars!!");
    EXPECT_EQ(planted.body["fruit_type"], "CHERRY");
    EXPECT_EQ(planted.body["coins"], coins - 100);
    EXPECT_TRUE(planted.body["dna"]["c_0"].get<std::string>().starts_with("#"));

    ClockAdvance(5 * 60);
    auto sprout = g.flower();
    EXPECT_EQ(sprout["flower_state"], "VEGETATIVE");
    EXPECT_EQ(sprout["flower_age"], 300);
    ExpectRefusal(g.post("plant_seed", {{"plant_name", "Again"}, {"seed_type", "CHERRY"}}), 409);

    const int fire = sprout["fire_level"];
    // The sunshine may go up to the fire level: one above is refused, and the level itself is
    // accepted below.
    ExpectRefusal(g.post("update_elements", {{"block_game_profile[sunshine]", std::to_string(fire + 1)}}),
                  422);
    ExpectRefusal(g.post("update_elements", {{"block_game_profile[sunshine]", "two"}}), 422);
    auto sunny = g.post("update_elements", {{"block_game_profile[sunshine]", std::to_string(fire)}});
    ASSERT_EQ(sunny.status, 200);
    EXPECT_EQ(sunny.body["sunshine"], fire);

    auto flowering = g.growUntil("FLOWER", 30);
    ASSERT_EQ(flowering["flower_state"], "FLOWER");
    EXPECT_GT(flowering["flower_data"]["veg_age"].get<double>(), 0);
    EXPECT_GT(flowering["flower_data"]["flower_petal_count"].get<int>(), 0);

    ExpectRefusal(g.post("summon_bee", {{"wind", "500"}}), 422);
    ExpectRefusal(g.post("summon_bee", {{"wind", "1000000"}}), 403);
    // No bee has been summoned yet, since both attempts above were refused.
    ExpectRefusal(g.post("pollinate_flower"), 409);
    // Read before the bee comes, so that the charge shows as a difference: a wind of 100 costs 100
    // air.
    const int air = flowering["air"];
    auto bee = g.post("summon_bee", {{"wind", "100"}});
    ASSERT_EQ(bee.status, 200) << bee.text;
    EXPECT_EQ(bee.body["air"], air - 100);
    EXPECT_FALSE(bee.body["name"].get<std::string>().empty());
    EXPECT_EQ(bee.body["level"], "1");
    EXPECT_TRUE(bee.body["trigram_0"].is_number_integer());
    EXPECT_FALSE(bee.body["traits"].empty());
    auto pollinated = g.post("pollinate_flower");
    ASSERT_EQ(pollinated.status, 200);
    EXPECT_EQ(pollinated.body["flower_state"], "FRUIT");
    ExpectRefusal(g.post("pollinate_flower"), 409);
    // The fruit exists but is not ripe, so it cannot be sold before MATURE.
    ExpectRefusal(g.post("sell_fruit"), 409);

    auto ripe = g.growUntil("MATURE", 72);
    ASSERT_EQ(ripe["flower_state"], "MATURE");
    const double value = ripe["flower_data"]["fruit_value"];
    EXPECT_GE(value, 1.0);
    auto sold = g.post("sell_fruit");
    ASSERT_EQ(sold.status, 200);
    // Gems are paid in whole numbers: a fruit worth 3.7 adds 3. The check that the value is at
    // least 1.0 ensures that the sale pays something.
    EXPECT_EQ(sold.body["gems"], ripe["gems"].get<int>() + static_cast<int>(std::floor(value)));
    // Selling leaves a seed under the old name, not bare ground, so a second sale has no fruit to
    // sell.
    EXPECT_EQ(sold.body["flower_state"], "SEED");
    EXPECT_EQ(sold.body["flower_name"], "Fifteen chars!!");
    ExpectRefusal(g.post("sell_fruit"), 409);

    // Planting over this leftover seed is allowed, whereas planting over the growing plant gave
    // 409 earlier.
    auto renamed = g.post("plant_seed", {{"plant_name", "Second"}, {"seed_type", "CHERRY"}});
    ASSERT_EQ(renamed.status, 200);
    EXPECT_EQ(renamed.body["coins"], sold.body["coins"]); // the fruit's own seed costs nothing
    auto uprooted = g.post("uproot_flower");
    ASSERT_EQ(uprooted.status, 200);
    EXPECT_EQ(uprooted.body["flower_state"], "UNPLANTED");
    ExpectRefusal(g.post("uproot_flower"), 409);
}

TEST(Garden, ADryPlantWiltsAndStopsGrowing) {
    Gardener g;
    ASSERT_EQ(g.post("plant_seed", {{"plant_name", "Thirsty"}, {"seed_type", "CHERRY"}}).status, 200);
    ClockAdvance(10 * 60);
    // Three days pass in one step without watering, enough to dry the soil out completely.
    ClockAdvance(3 * 24 * 3600);
    auto dry = g.flower();
    EXPECT_EQ(dry["soil_moisture"], 0);
    const double age = dry["flower_data"]["veg_age"];
    ClockAdvance(24 * 3600);
    auto later = g.flower();
    // Exact equality of doubles is meant here: on dry soil a further day must add nothing at all
    // to the age.
    EXPECT_EQ(later["flower_data"]["veg_age"].get<double>(), age);
    EXPECT_LT(later["flower_data"]["health"].get<double>(), 1.0);
}

TEST(Garden, ConcurrentWateringPostsAllCount) {
    Gardener g;
    ASSERT_EQ(g.post("plant_seed", {{"plant_name", "Shared"}, {"seed_type", "CHERRY"}}).status, 200);
    auto before = g.flower();
    constexpr int posts = 8;
    std::vector<std::thread> threads;
    std::vector<int> statuses(posts);
    for (int i = 0; i < posts; ++i)
        threads.emplace_back([&, i] {
            // Each thread has its own client and writes its own slot of a vector sized beforehand,
            // so the threads need no lock.
            ServerClient own;
            statuses[static_cast<std::size_t>(i)] =
                own.post("block_game_profiles/water_plant", {{"water", "2"}}, g.player.token).status;
        });
    for (auto& thread : threads)
        thread.join();
    for (int status : statuses)
        EXPECT_EQ(status, 200);
    auto after = g.flower();
    // Eight posts of 2 must move exactly 16 from the player to the soil. An update overwritten by
    // another would leave a smaller difference.
    EXPECT_EQ(after["water"], before["water"].get<int>() - 2 * posts);
    EXPECT_EQ(after["soil_moisture"], before["soil_moisture"].get<int>() + 2 * posts);
}

TEST(Garden, WateringTakesOnlyWhatTheSoilHoldsAndWhatThePlayerOwns) {
    Gardener g;
    ASSERT_EQ(g.post("plant_seed", {{"plant_name", "Full"}, {"seed_type", "CHERRY"}}).status, 200);
    auto f = g.flower();
    auto full = g.post("water_plant", {{"water", "100000"}});
    ASSERT_EQ(full.status, 200);
    EXPECT_EQ(full.body["soil_moisture"], f["max_soil_moisture"]);
    // The player pays for what the soil took, not for the 100000 asked: with 40 of 200 already in
    // the soil, 160 would be spent.
    const int spent = f["water"].get<int>() - full.body["water"].get<int>();
    EXPECT_EQ(spent, f["max_soil_moisture"].get<int>() - f["soil_moisture"].get<int>());
    ExpectRefusal(g.post("water_plant", {{"water", "-3"}}), 422);
    ExpectRefusal(g.post("water_plant", {{"water", "3.5"}}), 422);
    ExpectRefusal(g.post("water_plant"), 422);
}

TEST(Garden, BoostsAreChargedByTheServer) {
    Gardener g;
    auto f = g.flower();
    const int coins = f["coins"];
    // The post carries the air level wanted together with the coins and gems the client says it
    // pays. The server checks that price instead of taking it as given.
    auto buy = [&](int air, int coinsField, int gems) {
        return g.post("purchase_boost", {{"air_boost", std::to_string(air)},
                                         {"fire_boost", "0"},
                                         {"water_boost", "0"},
                                         {"earth_boost", "0"},
                                         {"coins", std::to_string(coinsField)},
                                         {"gems", std::to_string(gems)}});
    };
    ExpectRefusal(buy(2, 10, 0), 422); // the price of two levels is 20
    // Four levels at 10 each do make 40, so it is the level that is refused here and not the
    // price.
    ExpectRefusal(buy(4, 40, 0), 422);
    auto bought = buy(2, 20, 1);
    ASSERT_EQ(bought.status, 200) << bought.text;
    EXPECT_EQ(bought.body["coins"], coins - 20);
    EXPECT_EQ(bought.body["gems"], f["gems"].get<int>() - 1);
    EXPECT_EQ(bought.body["powerups"]["AIR"], 2);
    EXPECT_EQ(bought.body["powerups"]["GEM"], 1);
    ExpectRefusal(buy(1, 0, 0), 422); // levels bought stay
    // A third level for 10 coins fits the price, but the player does not own 100 gems, hence 402
    // and not 422.
    ExpectRefusal(buy(3, 10, 100), 402);
    // the next game earns air times 1 + 1.5 + 1 (gem boost); the gem boost is then used up
    auto game = Game(g.player, 0, 1);
    game.air = 100;
    auto answer = Submit(g.client, g.player, {Signed(g.player, game)});
    ASSERT_EQ(answer.status, 200);
    // 100 air times 3.5 gives the 350 added here.
    EXPECT_EQ(answer.body["block_game_profile"]["air"], bought.body["air"].get<int>() + 350);
    // The flower arrives as JSON text inside the JSON answer, so it has to be parsed a second
    // time.
    auto after = nlohmann::json::parse(answer.body["block_game_profile"]["flower"].get<std::string>());
    EXPECT_EQ(after["powerups"]["GEM"], 0);
    EXPECT_EQ(after["powerups"]["AIR"], 2);
}

} // namespace
