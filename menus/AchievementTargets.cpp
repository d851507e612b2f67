/*
 * Looks up achievement targets in the rules' ladders, taking the level from the account's stored
 * achievements when the caller gives none.
 */
#include "menus/AchievementTargets.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "rules/AchievementLadders.h"

#include <string>

namespace menus {

std::span<const int> AchievementTargets::Ladder(std::string_view key) {
    return rules::AchievementLadder(key);
}

int AchievementTargets::TargetAt(std::string_view key, int level) {
    // An unknown key shows as an empty ladder, so it is caught here before LadderTargetAt is
    // asked.
    if (rules::AchievementLadder(key).empty()) {
        engine::Log("KEY ERROR: " + std::string(key));
        return 0;
    }
    return rules::LadderTargetAt(key, level);
}

int AchievementTargets::GetTarget(std::string_view key) {
    // Read each time: a level gained in this run moves the target on.
    const engine::Json levels = engine::Json::Parse(engine::Store::GetString("achievements"));
    return TargetAt(key, levels.IsObject() ? levels[key].AsInt() : 0);
}

} // namespace menus
