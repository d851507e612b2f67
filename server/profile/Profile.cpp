/*
 * Carries a player's row between the profiles table and the Profile struct, and applies the
 * in-memory rules for best lists, element levels and garden growth. A change runs as load with the
 * lock, edit, then save in the same transaction, with the same withGarden choice at both ends.
 * Insert and load share one column list, so its order fixes both the inserted values and the
 * indexes read back, while the update numbers its parameters by itself.
 */
#include "server/profile/Profile.h"

#include "rules/AchievementLadders.h"
#include "server/profile/Achievements.h"

#include <algorithm>
#include <functional>

namespace server {

namespace {

// Applied only when KeepBest inserts; a longer stored list is loaded and saved whole until then.
constexpr std::size_t bestListLength = 6;

// Empty text gives an empty list. "900,750" is cut at index 3, then at the end of the text, giving
// 900 and 750. An empty item, as in "5,,3", makes std::stoll throw.
std::vector<std::int64_t> ParseList(const std::string& text) {
    std::vector<std::int64_t> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        values.push_back(std::stoll(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return values;
}

// Writes the form ParseList reads; an empty list becomes empty text, which reads back as an empty
// list.
std::string JoinList(const std::vector<std::int64_t>& values) {
    std::string text;
    for (auto value : values)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

// The position here is the index LoadProfile reads: user_id is 0, games_played 21, and the garden
// appended by the callers 22. A column added in the middle shifts every later index and the VALUES
// list of InsertProfile.
constexpr const char* columns =
    "user_id, controls, preferences, coins, gems, earth, water, fire, air, void_amount, earth_t, water_t, "
    "fire_t,"
    " air_t, void_t, powerups, block_log, high_score, high_speed, best_scores, best_speeds, games_played";
} // namespace

void InsertProfile(Transaction& tx, std::int64_t userId, std::int64_t now) {
    Garden garden;
    // GrowGarden skips a garden whose time is 0, so the start time is set here for growth to count
    // from creation.
    garden.updatedAt = now;
    tx.query(std::string("INSERT INTO profiles (") + columns + ", garden" +
                 ") VALUES ($1, '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, $2, '{}', 0, 0, '', '', 0, $3)",
             {userId, PowerupsToJson({}), GardenToJson(garden)});
}

std::optional<Profile> LoadProfile(Transaction& tx, std::int64_t userId, bool lock, bool withGarden) {
    std::string sql = std::string("SELECT ") + columns + ", garden" + " FROM profiles WHERE user_id = $1";
    if (lock) sql += tx.forUpdate();
    auto row = tx.queryOne(sql, {userId});
    if (!row) return std::nullopt;
    Profile p;
    p.userId = row->int64(0);
    p.controls = row->text(1);
    p.preferences = row->text(2);
    p.coins = row->int64(3);
    p.gems = row->int64(4);
    p.earth = row->int64(5);
    p.water = row->int64(6);
    p.fire = row->int64(7);
    p.air = row->int64(8);
    p.voidAmount = row->int64(9);
    p.earthTotal = row->int64(10);
    p.waterTotal = row->int64(11);
    p.fireTotal = row->int64(12);
    p.airTotal = row->int64(13);
    p.voidTotal = row->int64(14);
    p.powerups = PowerupsFromJson(row->text(15));
    p.blockLog = row->text(16);
    p.highScore = row->int64(17);
    p.highSpeed = row->int64(18);
    p.bestScores = ParseList(row->text(19));
    p.bestSpeeds = ParseList(row->text(20));
    p.gamesPlayed = row->int64(21);
    // Without decoding, p.garden stays a default garden, so saving such a profile with the garden
    // would replace the stored one by that default.
    if (withGarden)
        p.garden = GardenFromJson(row->text(22));
    else
        p.gardenText = row->text(22);
    return p;
}

void SaveProfile(Transaction& tx, const Profile& p, bool withGarden) {
    // The order must follow the numbers in the SQL below: the first value is $1, the last,
    // gamesPlayed, $22.
    std::vector<SqlValue> params = {p.userId,
                                    p.controls,
                                    p.preferences,
                                    p.coins,
                                    p.gems,
                                    p.earth,
                                    p.water,
                                    p.fire,
                                    p.air,
                                    p.voidAmount,
                                    p.earthTotal,
                                    p.waterTotal,
                                    p.fireTotal,
                                    p.airTotal,
                                    p.voidTotal,
                                    PowerupsToJson(p.powerups),
                                    p.blockLog,
                                    p.highScore,
                                    p.highSpeed,
                                    JoinList(p.bestScores),
                                    JoinList(p.bestSpeeds),
                                    p.gamesPlayed};
    std::string sql =
        "UPDATE profiles SET controls = $2, preferences = $3, coins = $4, gems = $5, earth = $6,"
        " water = $7, fire = $8, air = $9, void_amount = $10, earth_t = $11, water_t = $12,"
        " fire_t = $13, air_t = $14, void_t = $15, powerups = $16, block_log = $17,"
        " high_score = $18, high_speed = $19, best_scores = $20, best_speeds = $21,"
        " games_played = $22";
    if (withGarden) {
        // The garden is the 23rd value, so it has to be appended after the fixed 22.
        sql += ", garden = $23";
        params.emplace_back(GardenToJson(p.garden));
    }
    tx.query(sql + " WHERE user_id = $1", params);
}

void KeepBest(std::vector<std::int64_t>& best, std::int64_t value) {
    // The list must already run from high to low. An equal value goes after its equals and
    // duplicates stay: 700 put into 900, 700, 500, 400, 300, 200 lands third, and 200 drops off. A
    // value below six others is inserted last and cut at once.
    auto at = std::upper_bound(best.begin(), best.end(), value, std::greater<>());
    best.insert(at, value);
    if (best.size() > bestListLength) best.resize(bestListLength);
}

ElementLevels LevelsOf(const Profile& p) {
    return {rules::LadderLevel("EO", p.earthTotal), rules::LadderLevel("WO", p.waterTotal),
            rules::LadderLevel("FO", p.fireTotal), rules::LadderLevel("AO", p.airTotal),
            rules::LadderLevel("VO", p.voidTotal)};
}

void GrowGarden(Profile& p, std::int64_t now) {
    auto& g = p.garden;
    // The levels held now are applied to the whole elapsed time. A garden without a time, or a
    // clock that has not advanced, gives no growth.
    if (g.updatedAt > 0 && now > g.updatedAt)
        g = Grow(g, LevelsOf(p), static_cast<double>(now - g.updatedAt));
    // Set after Grow, whose result replaces the whole garden; a second call with the same time
    // then adds nothing.
    g.updatedAt = now;
}

} // namespace server
