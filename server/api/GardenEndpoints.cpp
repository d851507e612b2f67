/*
 * Registers the garden's POST routes and enforces their rules on coins, gems, water, wind and
 * plant state. Each handler loads the profile through GrownProfile, so its state checks see the
 * garden as of call.now, then changes that copy in memory and saves it. Checks that need only the
 * form come before the load, and a refusal is an ApiError thrown before the save. Planting puts a
 * SEED in the ground, pollinating needs a FLOWER and a waiting bee and turns it into FRUIT, and
 * selling needs a MATURE plant and leaves a SEED again; the steps between are not set by these
 * handlers.
 */
#include "server/accounts/Secrets.h"
#include "server/api/Answers.h"
#include "server/api/Api.h"
#include "server/garden/Bees.h"
#include "server/profile/Profile.h"

#include <cmath>

namespace server {

using nlohmann::json;

namespace {

// The refusal in plant_seed spells this amount out as text, so a new price has to be changed there
// too.
constexpr std::int64_t seedPrice = 100;
// Compared with the result of Utf16Length, not with the byte count; the refusal text names the
// first length that is too long, 16.
constexpr std::size_t maxPlantNameUnits = 15;

// Matches the unsigned(unsigned) source that SummonBee, RandomDna and InheritedDna take. They use
// results as array indexes, so a result must stay below bound.
unsigned Random(unsigned bound) {
    return RandomBelow(bound);
}

// Loads the player's profile for a change and brings the garden up to now.
Profile GrownProfile(Call& call, Transaction& tx) {
    // An account is expected to own a profile, so a missing one is raised as a database fault and
    // not as a mistake of the player.
    auto profile = LoadProfile(tx, call.player->id, true);
    if (!profile) throw DatabaseError("account without profile");
    GrowGarden(*profile, call.now);
    return std::move(*profile);
}

// The answer is built from the same object that was just saved, so the client sees the grown
// garden together with the change it asked for.
json SaveAndAnswer(Transaction& tx, const Profile& profile) {
    SaveProfile(tx, profile);
    return FlowerRecord(profile);
}

// Counts UTF-16 units in UTF-8 text without decoding it. Continuation bytes (10xxxxxx) add
// nothing, a lead byte adds one, and a lead byte from 0xF0 up adds two, because such a character
// needs a surrogate pair. A two-byte accented letter counts 1 and a four-byte emoji 2, so seven
// emoji and one letter just fill a name of 15.
std::size_t Utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Writes one care setting if its field was sent; an absent field leaves the setting as it was. The
// limit depends on the player's levels and is therefore checked apart from the fixed range, with a
// refusal that names the highest value allowed.
void SetCare(Call& call, const char* field, int limit, const char* what, int& setting) {
    if (auto value = OptionalInteger(call, field, 0, 1000000)) {
        if (*value > limit)
            throw ApiError(422, std::string("Your level allows ") + what + " up to " + std::to_string(limit) +
                                    ".");
        setting = static_cast<int>(*value);
    }
}

} // namespace

void Api::addGardenRoutes() {
    add("POST", "block_game_profiles/update_flower", true,
        [](Call& call, Transaction& tx) { return SaveAndAnswer(tx, GrownProfile(call, tx)); });

    add("POST", "block_game_profiles/update_elements", true, [](Call& call, Transaction& tx) {
        if (!call.form.has("block_game_profile[sunshine]") &&
            !call.form.has("block_game_profile[wind_speed]") &&
            !call.form.has("block_game_profile[time_speed]"))
            throw ApiError(422, "Send block_game_profile[sunshine], [wind_speed] or [time_speed].");
        // The garden is grown before the settings change, so the time already passed is not
        // counted with the new values. If a later field is refused, the earlier ones have changed
        // only this copy, which is then never saved.
        Profile p = GrownProfile(call, tx);
        ElementLevels levels = LevelsOf(p);
        SetCare(call, "block_game_profile[sunshine]", levels.fire, "sunshine", p.garden.sunshine);
        SetCare(call, "block_game_profile[wind_speed]", levels.air, "a wind speed", p.garden.windSpeed);
        SetCare(call, "block_game_profile[time_speed]", MaxTimeSpeed(levels), "a time speed",
                p.garden.timeSpeed);
        return SaveAndAnswer(tx, p);
    });

    add("POST", "block_game_profiles/water_plant", true, [](Call& call, Transaction& tx) {
        const std::int64_t water = RequireInteger(call, "water", 1, 1000000);
        Profile p = GrownProfile(call, tx);
        if (p.garden.state == "UNPLANTED") throw ApiError(409, "Plant a seed before watering.");
        const int maxMoisture = MaxSoilMoisture(LevelsOf(p));
        // the soil takes what it has room for; only that much water is spent
        const auto room =
            static_cast<std::int64_t>(std::ceil(std::max(0.0, maxMoisture - p.garden.soilMoisture)));
        // Rounding the room up lets a fraction of a unit still be filled. With a limit of 50 and
        // moisture at 47.3 the room is 3, so a request for 10 takes 3, and the player needs only 3
        // in stock. Soil that is already full absorbs 0 and costs nothing.
        const std::int64_t absorbed = std::min(water, room);
        if (absorbed > p.water) throw ApiError(402, "You do not have enough water.");
        p.water -= absorbed;
        // The cap is needed because the room was rounded up: 47.3 + 3 would pass a limit of 50.
        p.garden.soilMoisture =
            std::min<double>(maxMoisture, p.garden.soilMoisture + static_cast<double>(absorbed));
        return SaveAndAnswer(tx, p);
    });

    add("POST", "block_game_profiles/uproot_flower", true, [](Call& call, Transaction& tx) {
        Profile p = GrownProfile(call, tx);
        if (p.garden.state == "UNPLANTED") throw ApiError(409, "There is nothing planted.");
        // Starts from a default Garden and carries over only what belongs to the plot and not to
        // the plant. Keeping flowerId lets the next planting count on from it, and keeping
        // updatedAt preserves the time that came with the grown garden. A new Garden field that
        // should survive uprooting must be copied here as well.
        Garden cleared;
        cleared.flowerId = p.garden.flowerId;
        cleared.soilMoisture = p.garden.soilMoisture;
        cleared.sunshine = p.garden.sunshine;
        cleared.windSpeed = p.garden.windSpeed;
        cleared.timeSpeed = p.garden.timeSpeed;
        cleared.updatedAt = p.garden.updatedAt;
        p.garden = cleared;
        return SaveAndAnswer(tx, p);
    });

    add("POST", "block_game_profiles/plant_seed", true, [](Call& call, Transaction& tx) {
        const std::string name = RequireText(call, "plant_name", 64);
        if (name.empty()) throw ApiError(422, "Please give your seedling a name.");
        if (Utf16Length(name) > maxPlantNameUnits)
            throw ApiError(422, "The name must be shorter than 16 characters.");
        if (call.form.text("seed_type") != "CHERRY") throw ApiError(422, "The only seed on offer is CHERRY.");
        Profile p = GrownProfile(call, tx);
        Garden& g = p.garden;
        // Only empty ground costs coins and gets random colours and a new flowerId. A plant still
        // in state SEED skips this branch, so naming it, or renaming it, is free and keeps its
        // dna.
        if (g.state == "UNPLANTED") {
            if (p.coins < seedPrice) throw ApiError(402, "A seed costs 100 coins.");
            p.coins -= seedPrice;
            g.dna = RandomDna(Random);
            g.flowerId += 1;
        } else if (g.state != "SEED") {
            throw ApiError(409, "Your plant is growing; discard it before planting a new seed.");
        }
        // a seed in the ground (a new one or one left by a sold fruit) takes the name and starts afresh
        g.state = "SEED";
        g.name = name;
        g.fruitType = "CHERRY";
        g.ageSeconds = 0;
        g.sproutHours = 0;
        g.bloomHours = 0;
        g.data = FlowerData{};
        g.bee = Bee{};
        // Planting lifts dry soil to half of the player's maximum but never dries wetter soil:
        // with a maximum of 80, moisture 10 becomes 40 and 55 stays.
        g.soilMoisture = std::max(g.soilMoisture, MaxSoilMoisture(LevelsOf(p)) / 2.0);
        return SaveAndAnswer(tx, p);
    });

    add("POST", "block_game_profiles/sell_fruit", true, [](Call& call, Transaction& tx) {
        Profile p = GrownProfile(call, tx);
        Garden& g = p.garden;
        if (g.state != "MATURE") throw ApiError(409, "The fruit is not ripe yet.");
        // Fractions of a gem are dropped, so a value of 12.9 pays 12. This must run before g.data
        // is reset below, which clears the value.
        p.gems += static_cast<std::int64_t>(std::floor(g.data.fruitValue));
        // the fruit leaves its seed in the ground, with its parent's colours slightly shifted
        g.state = "SEED";
        g.dna = InheritedDna(g.dna, Random);
        g.flowerId += 1;
        g.ageSeconds = 0;
        g.sproutHours = 0;
        g.bloomHours = 0;
        g.data = FlowerData{};
        g.bee = Bee{};
        return SaveAndAnswer(tx, p);
    });

    add("POST", "block_game_profiles/summon_bee", true, [](Call& call, Transaction& tx) {
        const std::int64_t price = RequireInteger(call, "wind", 1, 1000000000);
        // The price sent selects the breeze: it has to equal one of the five level prices exactly,
        // and any other amount is refused.
        auto level = BreezeLevelForPrice(price);
        if (!level) throw ApiError(422, "There is no breeze at this price.");
        Profile p = GrownProfile(call, tx);
        if (LevelsOf(p).air < *level) throw ApiError(403, "Your wind level is too low for this breeze.");
        if (p.garden.state != "FLOWER") throw ApiError(409, "Bees only visit a flower in bloom.");
        if (p.air < price) throw ApiError(402, "You do not have enough wind.");
        p.air -= price;
        // Replaces a bee that is still waiting; the earlier one is lost and its price is not
        // returned.
        p.garden.bee = SummonBee(*level, Random);
        SaveProfile(tx, p);
        const Bee& bee = p.garden.bee;
        json traits = json::object();
        // Traits the bee lacks are left out of the answer instead of being sent as 0.
        auto put = [&traits](const char* name, int value) {
            if (value > 0) traits[name] = value;
        };
        put("size", bee.size);
        put("bushiness", bee.bushiness);
        put("flower_brightness", bee.flowerBrightness);
        put("fruit_size", bee.fruitSize);
        put("sweetness", bee.sweetness);
        return json{{"air", p.air},
                    {"name", bee.name},
                    {"level", std::to_string(bee.level)},
                    {"trigram_0", bee.trigram0},
                    {"trigram_1", bee.trigram1},
                    {"traits", traits}};
    });

    add("POST", "block_game_profiles/pollinate_flower", true, [](Call& call, Transaction& tx) {
        Profile p = GrownProfile(call, tx);
        if (!p.garden.bee.present) throw ApiError(409, "No bee is waiting; summon one first.");
        if (p.garden.state != "FLOWER") throw ApiError(409, "Only a flower in bloom can be pollinated.");
        // The second argument refers to the bee inside the first, which works because Pollinate
        // reads the traits before it clears garden.bee.
        Pollinate(p.garden, p.garden.bee);
        return SaveAndAnswer(tx, p);
    });

    add("POST", "block_game_profiles/purchase_boost", true, [](Call& call, Transaction& tx) {
        const int air = static_cast<int>(RequireInteger(call, "air_boost", 0, maxBoostLevel));
        const int fire = static_cast<int>(RequireInteger(call, "fire_boost", 0, maxBoostLevel));
        const int water = static_cast<int>(RequireInteger(call, "water_boost", 0, maxBoostLevel));
        const int earth = static_cast<int>(RequireInteger(call, "earth_boost", 0, maxBoostLevel));
        const std::int64_t coins = RequireInteger(call, "coins", 0, 1000000);
        const int gem = static_cast<int>(RequireInteger(call, "gems", 0, maxGemBoost));
        Profile p = GrownProfile(call, tx);
        Powerups& owned = p.powerups;
        // The form carries the wanted levels, not the number of levels to add. Refusing lower ones
        // also keeps each difference in the price below from being negative.
        if (air < owned.air || fire < owned.fire || water < owned.water || earth < owned.earth)
            throw ApiError(422, "Boost levels cannot be lowered.");
        // Going from air 1 and earth 2 to air 2, water 1 and earth 2 is two steps, so two times
        // coinsPerBoostLevel. The client must send the same sum; one that worked from outdated
        // levels is told the current price and charged nothing.
        const std::int64_t price = coinsPerBoostLevel * ((air - owned.air) + (fire - owned.fire) +
                                                         (water - owned.water) + (earth - owned.earth));
        if (coins != price)
            throw ApiError(422, "The price is " + std::to_string(price) + " coins; please try again.");
        // One gem pays for each step above the owned gem boost: from 2 to 5 costs 3. Asking for
        // less costs nothing and, through the max below, lowers nothing.
        const std::int64_t gemPrice = std::max(0, gem - owned.gem);
        if (p.coins < price) throw ApiError(402, "You do not have enough coins.");
        if (p.gems < gemPrice) throw ApiError(402, "You do not have enough gems.");
        p.coins -= price;
        p.gems -= gemPrice;
        owned = Powerups{air, fire, water, earth, std::max(gem, owned.gem)};
        return SaveAndAnswer(tx, p);
    });
}

} // namespace server
