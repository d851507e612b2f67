#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

struct Profile;
// The "achievements" object of the flower record: each ladder's level.
std::string AchievementsJson(const Profile& profile);

} // namespace server
