/*
 * Holds the checks and texts for rebinding a key, as plain functions that keep no state.
 */
#include "puzzle/KeyBindingRules.h"

#include <cctype>

namespace puzzle {

std::optional<std::size_t> ActionBoundTo(const KeyBindingSet& bindings, std::size_t action, engine::Key key) {
    for (std::size_t other = 0; other < bindings.size(); ++other)
        if (other != action && bindings[other] == key) return other;
    return std::nullopt;
}

bool CanBindKey(engine::Key key) {
    return key != engine::Key::None && key != engine::Key::Count && key != engine::Key::Escape;
}

std::string KeyDisplayName(engine::Key key) {
    const std::string_view name = engine::KeyName(key);
    // Digit keys drop the five-letter prefix, so "Alpha7" shows as "7".
    if (name.starts_with("Alpha")) return std::string(name.substr(5));
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A capital after the first letter starts a new word. The cast is needed because isupper
        // and toupper are undefined for negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c))) shown += ' ';
        shown += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return shown;
}

std::string DuplicateKeyMessage(engine::Key key, std::size_t otherAction) {
    // at() throws for an index past the six names.
    return KeyDisplayName(key) + " already steers " + std::string(kKeyActionNames.at(otherAction)) +
           ": choose another key";
}

} // namespace puzzle
