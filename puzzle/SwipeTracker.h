#pragma once
#include "engine/Input.h"

#include <map>

namespace puzzle {

// One command a swipe makes.
enum class SwipeCommand { None, Left, Right, RotateCcw, RotateCw };

// The swipes of every finger (id -1 is the pointer): where the current swipe is measured from,
// and whether it is armed.
class SwipeTracker {
public:
    static constexpr int kPointerId = -1;
    // Base swipe distances in screen pixels.
    static constexpr float kSwipeDistance = 125;
    static constexpr float kSwipeDistanceVertical = 125;
    // A pointer swipe that has already shifted shifts again only past three times the distance.
    static constexpr float kPointerRepeatDistance = 375;

    enum Phase { Idle = 0, Armed = 1, Shifted = 2 };

    void Clear();

    // A touch in the modern scheme. A horizontal swipe shifts once per threshold travelled, an
    // upward or downward one rotates; sensitivities (pixels) shorten the thresholds.
    // `firstFingerDown` tells the caller to restart the net rotation count.
    SwipeCommand processSwipe(const engine::Touch& touch, float horizontalSensitivity,
                              float verticalSensitivity, bool& firstFingerDown);

    // The pointer, in every scheme, while its button is held.
    SwipeCommand pointerPressed(engine::Vec2 position);
    SwipeCommand pointerHeld(engine::Vec2 position);
    void pointerReleased();

    int phaseOf(int fingerId) const;
    engine::Vec2 startOf(int fingerId) const;

    std::map<int, engine::Vec2> touchStartPositions;
    std::map<int, int> swipePhase;
};

} // namespace puzzle
