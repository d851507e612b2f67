/*
 * Feeds made-up finger and pointer positions to SwipeTracker and checks which command comes back.
 * Touches go through processSwipe with a phase and two sensitivities, while the pointer has its
 * own press, hold and release calls. Both measure travel from a remembered start; they differ in
 * when that start moves, and so in how a long swipe repeats.
 */
#include "puzzle/SwipeTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace puzzle {
namespace {

using engine::TouchPhase;

engine::Touch touch(int finger, float x, float y, TouchPhase phase) {
    engine::Touch t;
    t.fingerId = finger;
    t.position = {x, y};
    t.phase = phase;
    return t;
}

// A finger sliding right one pixel per frame; answers the travel at which each shift happened.
std::vector<int> shiftsDuringSlowSlide(float sensitivity, int travel) {
    SwipeTracker tracker;
    bool first = false;
    // The start lies at x 100, so the noted values are travel and not screen positions.
    tracker.processSwipe(touch(0, 100, 300, TouchPhase::Began), sensitivity, 0, first);
    std::vector<int> shifts;
    for (int x = 1; x <= travel; ++x)
        if (tracker.processSwipe(touch(0, 100.0f + x, 300, TouchPhase::Moved), sensitivity, 0, first) ==
            SwipeCommand::Right)
            shifts.push_back(x);
    return shifts;
}

// Travel must exceed 125 pixels less the sensitivity, so the first shift comes at 126, or at 101
// with 25. Each shift makes the current point the new start, hence the even steps.
TEST(ModernSwipes, SlowSlideShiftsOncePerThreshold) {
    EXPECT_EQ(shiftsDuringSlowSlide(0, 400), (std::vector<int>{126, 252, 378}));
    EXPECT_EQ(shiftsDuringSlowSlide(25, 320), (std::vector<int>{101, 202, 303}));
}

// Going up 126 rotates and moves the start to (0, 126): the height is taken over, the x is kept.
// Going back down 126 rotates the other way, and x 126 then exceeds the threshold from the old
// start at 0.
TEST(ModernSwipes, VerticalFlicksRotateAndKeepTheHorizontalStart) {
    SwipeTracker tracker;
    bool first = false;
    tracker.processSwipe(touch(1, 0, 0, TouchPhase::Began), 0, 0, first);
    EXPECT_FALSE(first); // only finger 0 restarts the rotation count
    EXPECT_EQ(tracker.processSwipe(touch(1, 100, 126, TouchPhase::Moved), 0, 0, first),
              SwipeCommand::RotateCcw);
    EXPECT_EQ(tracker.startOf(1), engine::Vec2(0, 126));
    EXPECT_EQ(tracker.processSwipe(touch(1, 100, 0, TouchPhase::Moved), 0, 0, first), SwipeCommand::RotateCw);
    // The horizontal travel since the start still counts: 26 more pixels shift.
    EXPECT_EQ(tracker.processSwipe(touch(1, 126, 0, TouchPhase::Moved), 0, 0, first), SwipeCommand::Right);
}

// A sensitivity of 50 leaves 125 - 50 = 75 pixels, which must be exceeded: 75 does nothing, 76
// rotates.
TEST(ModernSwipes, VerticalSensitivityShortensTheFlick) {
    SwipeTracker tracker;
    bool first = false;
    tracker.processSwipe(touch(0, 0, 0, TouchPhase::Began), 0, 50, first);
    EXPECT_TRUE(first);
    EXPECT_EQ(tracker.processSwipe(touch(0, 0, -75, TouchPhase::Moved), 0, 50, first), SwipeCommand::None);
    EXPECT_EQ(tracker.processSwipe(touch(0, 0, -76, TouchPhase::Moved), 0, 50, first),
              SwipeCommand::RotateCw);
}

// After Ended, even 500 pixels give no command until a new Began sets a start.
TEST(ModernSwipes, AnEndedFingerSwipesNoMore) {
    SwipeTracker tracker;
    bool first = false;
    tracker.processSwipe(touch(0, 0, 0, TouchPhase::Began), 0, 0, first);
    tracker.processSwipe(touch(0, 10, 0, TouchPhase::Ended), 0, 0, first);
    EXPECT_EQ(tracker.processSwipe(touch(0, 500, 0, TouchPhase::Moved), 0, 0, first), SwipeCommand::None);
    EXPECT_EQ(tracker.processSwipe(touch(0, 900, 0, TouchPhase::Stationary), 0, 0, first),
              SwipeCommand::None);
}

// The first shift needs more than 125 pixels. The start then stays at 0, so repeats wait until the
// pointer is more than 375 away and come on every held frame from there on.
TEST(PointerSwipes, FirstShiftThenRepeatsOnlyFarAway) {
    SwipeTracker tracker;
    tracker.pointerPressed({0, 0});
    EXPECT_EQ(tracker.pointerHeld({125, 0}), SwipeCommand::None);
    EXPECT_EQ(tracker.pointerHeld({126, 0}), SwipeCommand::Right);
    EXPECT_EQ(tracker.phaseOf(SwipeTracker::kPointerId), SwipeTracker::Shifted);
    EXPECT_EQ(tracker.pointerHeld({300, 0}), SwipeCommand::None);
    EXPECT_EQ(tracker.pointerHeld({376, 0}), SwipeCommand::Right);
    EXPECT_EQ(tracker.pointerHeld({380, 0}), SwipeCommand::Right); // every frame, start kept
    tracker.pointerReleased();
    EXPECT_EQ(tracker.phaseOf(SwipeTracker::kPointerId), SwipeTracker::Idle);
}

// After one rotation, further vertical travel does nothing, yet the far repeat still works: 376
// pixels to the left give a shift.
TEST(PointerSwipes, ARotationDisarmsTheSwipe) {
    SwipeTracker tracker;
    tracker.pointerPressed({0, 0});
    EXPECT_EQ(tracker.pointerHeld({0, -130}), SwipeCommand::RotateCw);
    EXPECT_EQ(tracker.pointerHeld({0, -300}), SwipeCommand::None);
    EXPECT_EQ(tracker.pointerHeld({-376, -300}), SwipeCommand::Left);
}

} // namespace
} // namespace puzzle
