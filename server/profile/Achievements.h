#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// The number of targets of the ladder `key` ("SC", "SP", "AO", "EO", "FO", "WO", "VO") that `value` reaches.
int LadderLevel(std::string_view key, std::int64_t value);

struct Profile;
// The "achievements" object of the flower record: each ladder's level.
std::string AchievementsJson(const Profile& profile);

} // namespace server
