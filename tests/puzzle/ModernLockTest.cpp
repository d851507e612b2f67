/*
 * Turns a pair held high above an empty well and counts the turns that took effect, by the
 * rotation counter and by the ROTATE sounds recorded. With rotationLock set the counter stays
 * between -2 and 2; without it each turn counts.
 */
#include "PuzzleFixtures.h"
#include "puzzle/Scoring.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace puzzle::testing {
namespace {

struct ModernLockTest : SessionFixture, ::testing::Test {
    void SetUp() override {
        PairFlow& pairs = session.Pairs();
        pairs.isActive = true;
        pairs.fallSpeed = PairFallRate(1);
        pairs.LeftBlock = pairs.SpawnBlock(Element::Fire, 2);
        pairs.RightBlock = pairs.SpawnBlock(Element::Water, 3);
        // Well above the floor, so nothing blocks a turn.
        session.Pool()[pairs.LeftBlock].y = 10;
        session.Pool()[pairs.RightBlock].y = 10;
    }
    int rotateSounds() const {
        return static_cast<int>(std::count(events.sounds.begin(), events.sounds.end(), "ROTATE"));
    }
};

TEST_F(ModernLockTest, AThirdTurnTheSameWayIsIgnoredSilently) {
    PairControl& control = session.Control();
    control.rotationLock = true;
    for (int k = 0; k < 3; ++k)
        control.doRotate(+1);
    EXPECT_EQ(control.currentRotation, 2);
    EXPECT_EQ(control.orientation, 2);
    EXPECT_EQ(rotateSounds(), 2);
    // Turning back is always allowed, and then two the other way.
    for (int k = 0; k < 5; ++k)
        control.doRotate(-1);
    // From 2 the counter goes 1, 0, -1, -2 and the fifth turn is ignored, so 4 sounds join the
    // first 2.
    EXPECT_EQ(control.currentRotation, -2);
    EXPECT_EQ(rotateSounds(), 6);
}

TEST_F(ModernLockTest, WithoutTheLockEveryTurnCounts) {
    PairControl& control = session.Control();
    for (int k = 0; k < 5; ++k)
        control.doRotate(-1);
    EXPECT_EQ(control.currentRotation, -5);
    EXPECT_EQ(rotateSounds(), 5);
}

} // namespace
} // namespace puzzle::testing
