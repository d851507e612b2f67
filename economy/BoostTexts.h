#pragma once
#include "rules/BoostRules.h"

#include <string>
#include <string_view>

namespace economy {

// Reads the text of "powerups" ({"AIR": 1, ..., "GEM": 2}); anything unreadable is no boost.
BoostLevels ParseBoostLevels(std::string_view powerupsText);

// "+ 150%": the bonus in whole percent with thousands separators.
std::string BonusText(float bonus);

} // namespace economy
