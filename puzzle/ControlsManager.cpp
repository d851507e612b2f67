/*
 * Keeps the live key bindings in one component and fills them from key names in the local store,
 * then has BlockPairManager update its controls. The static methods reach the keys through
 * instance, so Awake must run before a binding is read or written.
 */
#include "puzzle/ControlsManager.h"

#include "engine/Store.h"
#include "puzzle/BlockPairManager.h"

namespace puzzle {

void ControlsManager::Awake() {
    instance = this;
}

void ControlsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The order here must match kLocalKeys, since one index serves both. The index is not checked, so
// callers keep it below six.
engine::Key* ControlsManager::binding(std::size_t index) {
    engine::Key* keys[] = {&leftKey, &rightKey, &softDropKey, &hardDropKey, &rotateCWKey, &rotateCCWKey};
    return keys[index];
}

void ControlsManager::InitializeControlsFromPrefs() {
    for (std::size_t k = 0; k < kLocalKeys.size(); ++k) {
        if (!engine::Store::HasKey(kLocalKeys[k])) continue;
        engine::Key key = engine::KeyFromName(engine::Store::GetString(kLocalKeys[k]));
        // A name that is no key (a typing error in a profile) keeps the binding it replaces.
        if (key != engine::Key::None) *instance->binding(k) = key;
    }
    UpdateControls();
}

void ControlsManager::UpdateControls() {
    BlockPairManager::UpdateControls();
}

std::string ControlsManager::GetControlsString() {
    std::string controls;
    for (std::size_t k = 0; k < kLocalKeys.size(); ++k) {
        if (k > 0) controls += ';';
        controls += engine::Store::GetString(kLocalKeys[k]);
    }
    return controls;
}

KeyBindingSet ControlsManager::Bindings() {
    KeyBindingSet keys{};
    for (std::size_t k = 0; k < keys.size(); ++k)
        keys[k] = *instance->binding(k);
    return keys;
}

// An action of six or more is ignored; the store is left untouched.
void ControlsManager::SetBinding(std::size_t action, engine::Key key) {
    if (action < kLocalKeys.size()) *instance->binding(action) = key;
}

} // namespace puzzle
