/*
 * Carries the player's settings between the local store, the live managers and the server. A
 * preferences save marks the store as unsent, posts all the settings as one text, and drops the
 * mark when a successful answer leaves no save in flight. Key bindings travel in a post of their
 * own, which UpdatePrefs makes when their string has changed. Both posts run as routines on the
 * registered instance, so nothing is sent without one.
 */
#include "online/PreferenceManager.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "online/ServerManager.h"
#include "puzzle/AccessibilityOptions.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/GameManager.h"
#include "themes/AudioManager.h"
#include "ui/ToolkitHooks.h"

namespace online {

using engine::Store;

void PreferenceManager::Awake() {
    instance = this;
}

void PreferenceManager::OnDestroy() {
    // An object destroyed after another has taken its place must not unregister the newer one.
    if (instance == this) instance = nullptr;
}

void PreferenceManager::Initialize() {
    themes::AudioManager::InitializeAudioFromPrefs();
    if (puzzle::ControlsManager::instance) puzzle::ControlsManager::InitializeControlsFromPrefs();
}

std::string PreferenceManager::generatePreferencesString() {
    // The difficulty comes from the running game, not from the store; with no game manager it is
    // 2, the same fallback RestoreDifficulty uses.
    const int difficulty = puzzle::GameManager::instance ? puzzle::GameManager::difficulty() : 2;
    auto number = [](const char* key) { return std::to_string(Store::GetInt(key)); };
    // The accessibility values go through their getters, so a stored text size of 130 is sent as
    // 125, the nearest one offered.
    return "{current_skin:" + number("current_skin") + ",mute:" + number("mute") +
           ",sound_volume:" + number("sound_volume") + ",music_volume:" + number("music_volume") +
           ",difficulty:" + std::to_string(difficulty) + ",mobile_control:\"" +
           Store::GetString("mobile_control") +
           "\",modern_horizontal_sensitivity:" + number("modern_horizontal_sensitivity") +
           ",modern_vertical_sensitivity:" + number("modern_vertical_sensitivity") +
           ",modern_lock:" + number("modern_lock") +
           ",colorblind_marks:" + std::to_string(puzzle::AccessibilityOptions::ColorblindMarks() ? 1 : 0) +
           ",reduced_flashing:" + std::to_string(puzzle::AccessibilityOptions::ReducedFlashing() ? 1 : 0) +
           ",text_size:" + std::to_string(puzzle::AccessibilityOptions::TextSize()) + "}";
}

void PreferenceManager::SavePreferences() {
    // Returning before the mark is set keeps a player without an account from leaving one behind.
    if (Store::GetInt("user_id") == 0) return;
    // Marked before it leaves: a game closed or offline before the answer still knows.
    Store::SetInt(kUnsavedKey, Store::GetInt("user_id"));
    // Without an instance the mark stays in the store, so the change still counts as unsent.
    if (instance) instance->savePreferences();
}

bool PreferenceManager::HasUnsavedChanges(int userId) {
    // The mark holds a user id, so one player's unsent change does not count for another who signs
    // in on the same device.
    return userId != 0 && Store::GetInt(kUnsavedKey) == userId;
}

void PreferenceManager::ApplyStoredPreferences() {
    themes::AudioManager::InitializeAudioFromPrefs();
    RestoreDifficulty();
}

void PreferenceManager::RestoreDifficulty() {
    // HasKey is asked so that a stored 0 counts as a choice and only a missing key gives 2.
    if (puzzle::GameManager::instance)
        puzzle::GameManager::SetDifficulty(Store::HasKey("difficulty") ? Store::GetInt("difficulty") : 2,
                                           false);
}

void PreferenceManager::savePreferences() {
    ++savesInFlight;
    StartRoutine(ServerManager::ServerPostRequest(
        {{"block_game_profile[preferences]", generatePreferencesString()}}, "block_game_profiles",
        [](const std::string&, const std::string& error) {
            // Counted down before the error test, because a failed save is finished too. With two
            // saves out, a first success takes the count from 2 to 1 and the mark stays; a second
            // success reaches 0 and removes it.
            --savesInFlight;
            if (!error.empty()) {
                engine::Log("ERROR UPDATING PREFERENCES: " + error);
                return;
            }
            // each save sends every preference: the last one answered leaves nothing unsent
            if (savesInFlight == 0) Store::DeleteKey(kUnsavedKey);
            engine::Log("Preferences saved");
            ui::ShowMenuMessage("Preferences saved");
        },
        "Saved"));
}

void PreferenceManager::UpdatePrefs() {
    const auto* controls = puzzle::ControlsManager::instance;
    if (!controls) return;
    // Read before the loop writes to the store, since the comparison below needs the bindings as
    // they were.
    const std::string before = puzzle::ControlsManager::GetControlsString();
    // The order must match ControlsManager::kLocalKeys, because the loop pairs the two by index.
    const engine::Key keys[] = {controls->leftKey,     controls->rightKey,    controls->softDropKey,
                                controls->hardDropKey, controls->rotateCWKey, controls->rotateCCWKey};
    for (std::size_t i = 0; i < puzzle::ControlsManager::kLocalKeys.size(); ++i)
        Store::SetString(puzzle::ControlsManager::kLocalKeys[i], engine::KeyName(keys[i]));
    if (puzzle::ControlsManager::GetControlsString() != before) SaveControls();
}

void PreferenceManager::SaveControls() {
    if (instance && Store::GetInt("user_id") != 0) instance->saveControls();
}

void PreferenceManager::saveControls() {
    StartRoutine(ServerManager::ServerPostRequest(
        {{"block_game_profile[controls]", puzzle::ControlsManager::GetControlsString()}},
        "block_game_profiles",
        [](const std::string&, const std::string& error) {
            // The store keeps the bindings; they are sent again when they next change.
            if (!error.empty()) engine::Log("ERROR UPDATING CONTROLS: " + error);
        },
        "Saved"));
}

} // namespace online
