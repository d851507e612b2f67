#pragma once

namespace economy {

// What a finished game is worth: one coin per thousand points and per five speed levels.
constexpr int ScoreCoins(int score) {
    return score / 1000;
}
constexpr int SpeedCoins(int speed) {
    return speed / 5;
}
// An element amount raised by its boost multiplier, rounded down (single precision, as the server).
int BoostedAmount(int earned, float multiplier);

// Frames per transferred unit, from the air still to transfer alone: the more there is, the faster.
int TransferRate(int storedAir);

// The release clock of the conversion: a coin or gem leaves each time it passes 1. The test comes
// before the growth, and a frame that releases does not grow it.
class ReleaseCounter {
public:
    static constexpr float kCoinsPerSecond = 16;
    static constexpr float kGemsPerSecond = 1.6f;
    static constexpr float kAcceleratedCoins = 4;
    static constexpr float kAcceleratedGems = 2;

    // Armed at exactly 1, so the first release comes on the next step.
    void Arm() { value = 1; }
    // One frame: true when something is released in it.
    bool Step(float frameTime, bool coins, bool accelerated);

    float value = 0;
};

} // namespace economy
