/*
 * Keeps the accessibility choices in the local store and reads them from there on every call, with
 * no cached copy. A setter must store before it syncs, because PreferenceManager builds the text
 * it sends through these same getters.
 */
#include "puzzle/AccessibilityOptions.h"

#include "engine/Store.h"
#include "online/LocalKeys.h"
#include "online/PreferenceManager.h"

#include <cmath>
#include <cstdlib>

namespace puzzle {
namespace {
int stored(std::string_view key) {
    return engine::Store::GetInt(key, online::DefaultInt(key));
}

// The nearest offered size to any stored or asked-for value.
int offeredSize(int percent) {
    // Starts from the smallest size and moves only to a strictly nearer one: 130 gives 125, and 0
    // gives 100.
    int best = AccessibilityOptions::kTextSizes[0];
    for (int size : AccessibilityOptions::kTextSizes)
        if (std::abs(size - percent) < std::abs(best - percent)) best = size;
    return best;
}
void sync() {
    if (online::PreferenceManager::instance) online::PreferenceManager::SavePreferences();
}
} // namespace

bool AccessibilityOptions::ColorblindMarks() {
    return stored(kMarksKey) != 0;
}

bool AccessibilityOptions::ReducedFlashing() {
    return stored(kReducedFlashingKey) != 0;
}

int AccessibilityOptions::TextSize() {
    return offeredSize(stored(kTextSizeKey));
}

int AccessibilityOptions::ScaledTextSize(int size) {
    // Dividing by 100.0 keeps the fraction for rounding: size 30 at 125 percent is 37.5, which
    // becomes 38.
    return static_cast<int>(std::lround(size * TextSize() / 100.0));
}

void AccessibilityOptions::SetColorblindMarks(bool on) {
    engine::Store::SetInt(kMarksKey, on ? 1 : 0);
    sync();
}

void AccessibilityOptions::SetReducedFlashing(bool on) {
    engine::Store::SetInt(kReducedFlashingKey, on ? 1 : 0);
    sync();
}

void AccessibilityOptions::SetTextSize(int percent) {
    engine::Store::SetInt(kTextSizeKey, offeredSize(percent));
    sync();
}

} // namespace puzzle
