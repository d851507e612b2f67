#pragma once
#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "puzzle/KeyBindingRules.h"

#include <array>
#include <string>
#include <string_view>

namespace puzzle {

// The six keyboard keys that steer the pair, stored by key name in the local store and handed
// to the piece control at each game start.
class ControlsManager : public engine::Component {
public:
    static inline ControlsManager* instance = nullptr;

    // The local keys, in the order of the bindings string.
    static constexpr std::array<std::string_view, 6> kLocalKeys = {
        "left_key", "right_key", "soft_drop_key", "hard_drop_key", "rotate_cw_key", "rotate_ccw_key"};
    static constexpr std::array<std::string_view, 6> kDefaultNames = {"LeftArrow", "RightArrow", "DownArrow",
                                                                      "UpArrow",   "RightShift", "Space"};

    void Awake() override;
    void OnDestroy() override;

    // Reads the six stored key names (a missing or unknown name keeps the binding it had).
    static void InitializeControlsFromPrefs();
    static void UpdateControls();
    // The six stored names joined by ";", built from the store, not from the bindings.
    static std::string GetControlsString();
    // The six bindings in the order of the bindings string.
    static KeyBindingSet Bindings();
    // Rebinds one action for the games to come (the store is the preference manager's).
    static void SetBinding(std::size_t action, engine::Key key);

    engine::Key leftKey = engine::Key::LeftArrow;
    engine::Key rightKey = engine::Key::RightArrow;
    engine::Key softDropKey = engine::Key::DownArrow;
    engine::Key hardDropKey = engine::Key::UpArrow;
    engine::Key rotateCWKey = engine::Key::RightShift;
    engine::Key rotateCCWKey = engine::Key::Space;

private:
    engine::Key* binding(std::size_t index);
};

} // namespace puzzle
