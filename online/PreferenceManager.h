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

    // {current_skin:0,mute:0,...}: member names without quotes, as the login reads it back.
    static std::string generatePreferencesString();

private:
    void savePreferences();
    void saveControls();
};

} // namespace online
