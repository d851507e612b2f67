#pragma once

#include "server/profile/Profile.h"
#include "server/storage/Database.h"

#include <nlohmann/json.hpp>

namespace server {

// The flower record: the garden, the amounts, boosts, achievements and block log.
nlohmann::json FlowerRecord(const Profile& profile);

// What a friend may see of a garden.
nlohmann::json FriendFlower(const Profile& profile, const std::string& nameFormatted);

struct AccountRow {
    std::int64_t id = 0;
    std::string name;
    bool guest = false;
};

// The answer of a sign-in and of an account creation.
nlohmann::json LoginAnswer(Transaction& tx, const AccountRow& account, const Profile& profile,
                           const std::string& token, int buildVersion);

// The player's places in the score and speed tables (1 = best), in one query.
struct Ranks {
    std::int64_t score = 1;
    std::int64_t speed = 1;
};
Ranks RanksOf(Transaction& tx, std::int64_t highScore, std::int64_t highSpeed);
// The global tables: {"name_formatted", "score"} or {"name_formatted", "speed"} entries, best first.
nlohmann::json TopScores(Transaction& tx, int count);
nlohmann::json TopSpeeds(Transaction& tx, int count);

} // namespace server
