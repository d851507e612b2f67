#pragma once
#include "engine/Behaviour.h"

#include <string_view>

namespace shell {

// Answers whether a feature is open to the player now. Keeps no state: every answer is read from
// the local store at the moment of asking.
class UnlockManager : public engine::Behaviour {
public:
    static inline UnlockManager* instance = nullptr;
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    // Unknown keys are logged and stay locked.
    static bool IsUnlocked(std::string_view key);
};

} // namespace shell
