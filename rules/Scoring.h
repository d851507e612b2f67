#pragma once
#include <algorithm>

namespace puzzle {

inline constexpr int kEasy = 1;
inline constexpr int kNormal = 2;
inline constexpr int kHard = 3;

// Pairs per speed level: hard raises the speed every 5 drops, easy every 15, normal every 10.
inline constexpr int DropsPerSpeedLevel(int difficulty) {
    return difficulty == kHard ? 5 : difficulty == kEasy ? 15 : 10;
}
inline constexpr bool RaisesSpeed(int difficulty, int blocksDropped) {
    return blocksDropped % DropsPerSpeedLevel(difficulty) == 0;
}

inline constexpr int kCoinEverySpeedLevels = 5;
inline constexpr int kVoidEverySpeedLevels = 10;
inline constexpr int kPointsPerScoreCoin = 1000;

// count squares in one step: count^3 x multiplier x speed.
inline constexpr int SquarePoints(int count, int multiplier, int speed) {
    return count * count * count * multiplier * speed;
}
inline constexpr int kTechBonusPointValue = 100;
inline constexpr int kAllClearPointBonus = 100;
inline constexpr int TechBonusPoints(int speed) {
    return kTechBonusPointValue * speed;
}
inline constexpr int AllClearPoints(int speed) {
    return kAllClearPointBonus * speed;
}
inline constexpr int HardDropPoints(int speed) {
    return speed;
}

// The pair falls at speed x 0.3 + 1 units per second.
inline constexpr float PairFallRate(int speed) {
    return static_cast<float>(speed) * 0.3f + 1.0f;
}
inline constexpr float kMaxFallVelocity = 30.0f;
inline constexpr float kSoftDropVelocity = 10.0f;

// Soft drop never slows a block; nothing falls faster than 30 units per second.
inline float BlockFallVelocity(float fallSpeed, float multiplier, bool softDrop) {
    float v = std::min(fallSpeed * multiplier, kMaxFallVelocity);
    if (softDrop && v < kSoftDropVelocity) v = kSoftDropVelocity;
    return v;
}

} // namespace puzzle
