/*
 * Holds the conversion arithmetic: rounding boosted amounts down, picking a rate by stored air,
 * and pacing releases by frame time.
 */
#include "rules/ConversionRules.h"

#include <cmath>

namespace economy {

int BoostedAmount(int earned, float multiplier) {
    const float product = static_cast<float>(earned) * multiplier;
    return static_cast<int>(std::floor(product));
}

int TransferRate(int storedAir) {
    // The bounds are strict: 301 gives 1, but 300 gives 2.
    if (storedAir > 300) return 1;
    if (storedAir > 100) return 2;
    if (storedAir > 50) return 3;
    if (storedAir > 30) return 5;
    return 10;
}

bool ReleaseCounter::Step(float frameTime, bool coins, bool accelerated) {
    // Tested before adding, so the release comes one call after value passes 1, and any excess is
    // dropped.
    if (value > 1) {
        value = 0;
        return true;
    }
    const float rate = coins ? kCoinsPerSecond : kGemsPerSecond;
    const float boost = accelerated ? (coins ? kAcceleratedCoins : kAcceleratedGems) : 1;
    value += rate * boost * frameTime;
    return false;
}

} // namespace economy
