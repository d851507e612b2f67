/*
 * Registers two profile routes: one stores the player's key bindings and preferences, the other
 * answers with the leaderboards and the player's own ranks. The first changes a loaded copy and
 * saves it only after every sent field has passed its check, so one bad field keeps the other from
 * being stored too. The second only reads.
 */
#include "server/api/Answers.h"
#include "server/api/Api.h"
#include "server/profile/Profile.h"

namespace server {

using nlohmann::json;

namespace {

constexpr std::size_t maxPreferencesLength = 1024;
constexpr int leaderboardLength = 50;

// Six key names joined by ';' (empty names allowed: the game sends what its store holds).
void CheckControls(const std::string& controls) {
    // Text without a semicolon is already one part, so six parts mean exactly five semicolons.
    // ";;;;;" passes as six empty names, while an empty string is refused.
    int parts = 1;
    for (char c : controls) {
        if (c == ';')
            ++parts;
        else if (!std::isalnum(static_cast<unsigned char>(c)))
            throw ApiError(422, "Key bindings are six key names separated by semicolons.");
    }
    if (parts != 6) throw ApiError(422, "Key bindings are six key names separated by semicolons.");
}

} // namespace

void Api::addProfileRoutes() {
    add("POST", "block_game_profiles", true, [](Call& call, Transaction& tx) {
        const bool hasControls = call.form.has("block_game_profile[controls]");
        const bool hasPreferences = call.form.has("block_game_profile[preferences]");
        if (!hasControls && !hasPreferences)
            throw ApiError(422, "Send block_game_profile[controls] or block_game_profile[preferences].");
        auto profile = LoadProfile(tx, call.player->id, true);
        if (!profile) throw DatabaseError("account without profile");
        if (hasControls) {
            profile->controls = RequireText(call, "block_game_profile[controls]", 200);
            CheckControls(profile->controls);
        }
        if (hasPreferences) {
            std::string preferences =
                RequireText(call, "block_game_profile[preferences]", maxPreferencesLength);
            // The length test comes first because front and back must not be called on an empty
            // string. Only the outer braces are looked at; the content is kept as text and not
            // parsed.
            if (preferences.size() < 2 || preferences.front() != '{' || preferences.back() != '}')
                throw ApiError(422, "Preferences are one object in braces.");
            profile->preferences = std::move(preferences);
        }
        SaveProfile(tx, *profile);
        return json{{"controls", profile->ControlsOrDefault()}, {"preferences", profile->preferences}};
    });

    addReader("GET", "block_game_high_scores", [](Call& call, Transaction& tx) {
        auto profile = LoadProfile(tx, call.player->id, false);
        if (!profile) throw DatabaseError("account without profile");
        // The ranks are looked up from the player's own bests, not searched for in the two lists
        // of leaderboardLength entries.
        const Ranks ranks = RanksOf(tx, profile->highScore, profile->highSpeed);
        return json{{"high_scores", TopScores(tx, leaderboardLength)},
                    {"high_speeds", TopSpeeds(tx, leaderboardLength)},
                    {"score_offset", 0},
                    {"speed_offset", 0},
                    {"player_score_index", ranks.score},
                    {"player_speed_index", ranks.speed}};
    });
}

} // namespace server
