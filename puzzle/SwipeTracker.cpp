/*
 * Turns finger and pointer drags into shift and rotate commands, at most one per call. A press
 * stores a start point and arms the id; later positions are measured against that start, and a
 * release disarms it. Touches and the pointer share both maps but repeat differently: a touch
 * moves its start after each command, while the pointer keeps the start of its press and changes
 * phase instead.
 */
#include "puzzle/SwipeTracker.h"

namespace puzzle {

void SwipeTracker::Clear() {
    touchStartPositions.clear();
    swipePhase.clear();
}

int SwipeTracker::phaseOf(int fingerId) const {
    auto found = swipePhase.find(fingerId);
    return found == swipePhase.end() ? Idle : found->second;
}

engine::Vec2 SwipeTracker::startOf(int fingerId) const {
    auto found = touchStartPositions.find(fingerId);
    return found == touchStartPositions.end() ? engine::Vec2{} : found->second;
}

SwipeCommand SwipeTracker::processSwipe(const engine::Touch& touch, float horizontalSensitivity,
                                        float verticalSensitivity, bool& firstFingerDown) {
    firstFingerDown = false;
    const int f = touch.fingerId;
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        touchStartPositions[f] = touch.position;
        swipePhase[f] = Armed;
        firstFingerDown = f == 0;
        return SwipeCommand::None;
    case engine::TouchPhase::Ended:
        swipePhase[f] = Idle;
        return SwipeCommand::None;
    case engine::TouchPhase::Moved:
        break;
    default:
        return SwipeCommand::None;
    }
    // A move counts only after a press; without one, the lookup below could create a default start
    // and measure from there.
    if (phaseOf(f) != Armed) return SwipeCommand::None;
    engine::Vec2& start = touchStartPositions[f];
    const float dx = touch.position.x - start.x;
    const float dy = touch.position.y - start.y;
    // A shift keeps the vertical start and a rotation the horizontal one.
    if (dx > kSwipeDistance - horizontalSensitivity) {
        // With a sensitivity of 25 the threshold is 100: a start at 200 and a finger at 310 shift
        // right, and the next shift needs more than 410. The whole distance is used up, so a jump
        // of 300 is still one shift.
        start.x = touch.position.x;
        return SwipeCommand::Right;
    }
    if (dx < horizontalSensitivity - kSwipeDistance) {
        start.x = touch.position.x;
        return SwipeCommand::Left;
    }
    if (dy > kSwipeDistanceVertical - verticalSensitivity) {
        start.y = touch.position.y;
        return SwipeCommand::RotateCcw;
    }
    if (dy < verticalSensitivity - kSwipeDistanceVertical) {
        start.y = touch.position.y;
        return SwipeCommand::RotateCw;
    }
    return SwipeCommand::None;
}

SwipeCommand SwipeTracker::pointerPressed(engine::Vec2 position) {
    touchStartPositions[kPointerId] = position;
    swipePhase[kPointerId] = Armed;
    return SwipeCommand::None;
}

SwipeCommand SwipeTracker::pointerHeld(engine::Vec2 position) {
    const engine::Vec2 start = startOf(kPointerId);
    const float dx = position.x - start.x;
    const float dy = position.y - start.y;
    int& phase = swipePhase[kPointerId];
    if (phase == Armed) {
        // The start stays put: at 130 the pointer shifts once, then waits until it is more than
        // 375 from the press.
        if (dx > kSwipeDistance) {
            phase = Shifted;
            return SwipeCommand::Right;
        }
        if (dx < -kSwipeDistance) {
            phase = Shifted;
            return SwipeCommand::Left;
        }
        if (dy > kSwipeDistanceVertical) {
            // Leaving Armed limits a press to one rotation; a touch in processSwipe stays Armed
            // and can rotate again.
            phase = Idle;
            return SwipeCommand::RotateCcw;
        }
        if (dy < -kSwipeDistanceVertical) {
            phase = Idle;
            return SwipeCommand::RotateCw;
        }
        return SwipeCommand::None;
    }
    // Past the first shift a long drag keeps shifting every frame.
    if (dx > kPointerRepeatDistance) return SwipeCommand::Right;
    if (dx < -kPointerRepeatDistance) return SwipeCommand::Left;
    return SwipeCommand::None;
}

void SwipeTracker::pointerReleased() {
    swipePhase[kPointerId] = Idle;
}

} // namespace puzzle
