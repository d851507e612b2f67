#pragma once

#include "server/garden/Garden.h"
#include "server/records/Rewards.h"
#include "server/storage/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// The game's key bindings until the player saves others: left, right, soft drop, hard drop, rotate
// clockwise and anticlockwise.
inline constexpr std::string_view kDefaultControls =
    "LeftArrow;RightArrow;DownArrow;UpArrow;RightShift;Space";

// One player's profile row: settings, wealth, bests and the garden.
struct Profile {
    std::int64_t userId = 0;
    std::string controls;
    std::string preferences;
    std::int64_t coins = 0, gems = 0;
    std::int64_t earth = 0, water = 0, fire = 0, air = 0, voidAmount = 0;
    std::int64_t earthTotal = 0, waterTotal = 0, fireTotal = 0, airTotal = 0, voidTotal = 0;
    Powerups powerups;
    std::string blockLog = "{}";
    std::int64_t highScore = 0;
    std::int64_t highSpeed = 0;
    std::vector<std::int64_t> bestScores; // the six best, best first
    std::vector<std::int64_t> bestSpeeds;
    std::int64_t gamesPlayed = 0;
    Garden garden;
    std::string gardenText; // the stored garden, when it was read without being decoded

    // The saved bindings, or the defaults for a player who never saved any.
    std::string ControlsOrDefault() const {
        return controls.empty() ? std::string(kDefaultControls) : controls;
    }
};

// Creates the profile of a new account.
void InsertProfile(Transaction& tx, std::int64_t userId, std::int64_t now);
// Reads a profile; `lock` holds the row until the transaction ends (read-modify-write). Without
// the garden (for the paths that leave it alone) it is kept undecoded in `gardenText`, and saving
// without the garden leaves the stored one as it is.
std::optional<Profile> LoadProfile(Transaction& tx, std::int64_t userId, bool lock, bool withGarden = true);
void SaveProfile(Transaction& tx, const Profile& profile, bool withGarden = true);

// Keeps `value` among the six best of `best` (best first).
void KeepBest(std::vector<std::int64_t>& best, std::int64_t value);

// The element levels follow the lifetime element totals along the achievement ladders.
ElementLevels LevelsOf(const Profile& profile);
// Brings the garden up to `now` with the growth rules.
void GrowGarden(Profile& profile, std::int64_t now);

} // namespace server
