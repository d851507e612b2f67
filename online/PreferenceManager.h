#pragma once
#include "engine/Behaviour.h"

#include <string>

namespace online {

// Sends the player's settings to the server as one preferences text, which the login answer
// brings back; keeps the key bindings in the local store.
class PreferenceManager : public engine::Behaviour {
public:
    static inline PreferenceManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Loads the audio settings, then the key bindings, from the store.
    static void Initialize();
    // Sends the preferences; the offline player (user id 0) never sends.
    static void SavePreferences();
    // Writes the six current key bindings to the store by key name; bindings that changed are sent
    // to the server, which hands them back at the next login.
    static void UpdatePrefs();
    // Sends the stored bindings string; the offline player never sends.
    static void SaveControls();

    // True while a change of this player's preferences has not reached the server: the login
    // then keeps the device's copy over the server's older one, and sends it.
    static bool HasUnsavedChanges(int userId);
    // The preferences as this device holds them, put back in force (the difficulty is the only
    // one not read from the store as it is used).
    static void ApplyStoredPreferences();
    // The difficulty last chosen on this device, or NORMAL for a player who never chose one.
    static void RestoreDifficulty();

    // {current_skin:0,mute:0,...}: member names without quotes, as the login reads it back.
    static std::string generatePreferencesString();

    static constexpr const char* kUnsavedKey = "preferences_unsaved";

private:
    static inline int savesInFlight = 0;
    void savePreferences();
    void saveControls();
};

} // namespace online
