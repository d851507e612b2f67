/*
 * Holds the fixed table of locally stored keys, each with its type and an optional default, and
 * answers lookups in it. The default functions both go through FindLocalKey and turn a missing key
 * or a missing default into 0 or empty text. Nothing here reads or writes stored values, and the
 * table is constant, so calls may come in any order.
 */
#include "online/LocalKeys.h"

namespace online {

namespace {

// Short names keep the rows readable. A row's third value is the number default and its fourth the
// text default, so a text row with a default has to fill the third with std::nullopt.
constexpr auto I = LocalKeyType::Int;
constexpr auto S = LocalKeyType::String;

// The complete key table, with the defaults the game writes for a new player or a missing value.
constexpr LocalKey keys[] = {
    {"achievements", S},
    {"air", I},
    {"earth", I},
    {"fire", I},
    {"water", I},
    {"void", I},
    {"air_t", I},
    {"earth_t", I},
    {"fire_t", I},
    {"water_t", I},
    {"void_t", I},
    {"air_boost", S},
    {"earth_boost", S},
    {"fire_boost", S},
    {"water_boost", S},
    {"air_boost_max", I, 3},
    {"earth_boost_max", I, 3},
    {"fire_boost_max", I, 3},
    {"water_boost_max", I, 3},
    {"air_level", I},
    {"earth_level", I},
    {"fire_level", I},
    {"water_level", I},
    {"void_level", I},
    {"block_log", S},
    {"coins", I},
    {"gems", I},
    {"current_skin", I, 0},
    {"difficulty", I, 2},
    {"flower_age", I},
    {"flower_id", I},
    {"flower_data", S},
    {"flower_dna", S},
    {"flower_name", S},
    {"flower_state", S},
    {"fruit_type", S},
    {"guest_name", S},
    {"guest_token", S},
    {"previous_guest_name", S},
    {"previous_guest_token", S},
    {"hard_drop_key", S, std::nullopt, "UpArrow"},
    {"left_key", S, std::nullopt, "LeftArrow"},
    {"right_key", S, std::nullopt, "RightArrow"},
    {"rotate_ccw_key", S, std::nullopt, "Space"},
    {"rotate_cw_key", S, std::nullopt, "RightShift"},
    {"soft_drop_key", S, std::nullopt, "DownArrow"},
    {"high_score", I, 0},
    {"high_speed", I, 0},
    {"high_score_index", I},
    {"high_speed_index", I},
    {"humidity", I},
    {"is_guest", I, 0},
    {"keyboard_control", S},
    {"logged_in", I, 0},
    {"max_soil_moisture", I},
    {"max_time_speed", I},
    {"mobile_control", S, std::nullopt, "BALANCED"},
    {"modern_horizontal_sensitivity", I, 65},
    {"modern_vertical_sensitivity", I, 55},
    {"modern_lock", I, 0},
    {"music_volume", I, 10},
    {"sound_volume", I, 10},
    {"mute", I, 0},
    {"name", S, std::nullopt, "Offline"},
    {"name_formatted", S},
    {"num_friend_requests", I, 0},
    {"offline_high_score_data", S, std::nullopt, ""},
    {"platform", S},
    {"powerups", S},
    {"preferences_unsaved", I, 0},
    {"score_version", S, std::nullopt, "v0.2"},
    {"soil_moisture", I},
    {"stored_air", I},
    {"stored_earth", I},
    {"stored_fire", I},
    {"stored_void", I},
    {"stored_water", I},
    {"stored_coins_score", I},
    {"stored_coins_speed", I},
    {"stored_gems", I},
    {"sunshine", I},
    {"time_speed", I},
    {"token", S},
    {"user_id", I, 0},
    {"wind_speed", I},
    // Accessibility and the window (stored and synced with the preferences; fullscreen is the
    // device's own).
    {"colorblind_marks", I, 1},
    {"reduced_flashing", I, 0},
    {"text_size", I, 100},
    {"fullscreen", I, 0},
};

} // namespace

// A view of the static table, not a copy; it stays valid for the whole run.
std::span<const LocalKey> LocalKeys() {
    return keys;
}

// Compares the exact spelling, row by row, and returns a pointer into the static table that the
// caller must not free. An unknown key gives null, so test the result before using it.
const LocalKey* FindLocalKey(std::string_view key) {
    for (const LocalKey& entry : keys)
        if (entry.key == key) return &entry;
    return nullptr;
}

// "music_volume" gives 10, while "coins" (no default) and "left_key" (text default only) both give
// 0. Use FindLocalKey to tell a default of 0 from none.
int DefaultInt(std::string_view key) {
    const LocalKey* entry = FindLocalKey(key);
    return entry && entry->defaultInt ? *entry->defaultInt : 0;
}

// "mobile_control" gives "BALANCED"; a number key such as "music_volume" gives empty text, because
// its default is held in the other field.
std::string_view DefaultText(std::string_view key) {
    const LocalKey* entry = FindLocalKey(key);
    return entry && entry->defaultText ? *entry->defaultText : std::string_view();
}

} // namespace online
