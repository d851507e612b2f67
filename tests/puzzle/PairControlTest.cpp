/*
 * Checks how a falling pair turns, shifts and drops, mostly by placing it by hand and calling the
 * pair control directly, so that no frames need to pass. SetPair fixes the pair's height and
 * orientation, and Place builds the stacks it meets. Orientations 0, 1, 2 and 3 put the second
 * block right of, above, left of and below the first, and a turn of +1 moves on to the next,
 * counterclockwise. The tests then compare positions, landed blocks, awards and sounds.
 */
#include "PuzzleFixtures.h"
#include "rules/Scoring.h"

#include <gtest/gtest.h>

namespace puzzle::testing {
namespace {

struct PairControlTest : SessionFixture, ::testing::Test {
    // A falling pair: the first block at (column, y), the second beside it by orientation.
    void SetPair(int column, float y, int orientation, Element first = Element::Fire,
                 Element second = Element::Water) {
        PairFlow& pairs = session.Pairs();
        pairs.isActive = true;
        pairs.fallSpeed = PairFallRate(1);
        // Both blocks spawn in the first one's column; the second is then moved by the
        // orientation's offset. Its column and x are set together because they name the same
        // place.
        pairs.LeftBlock = pairs.SpawnBlock(first, column);
        pairs.RightBlock = pairs.SpawnBlock(second, column);
        Vec2 offset = OrientationOffset(orientation);
        First().y = y;
        Second().column = column + static_cast<int>(offset.x);
        Second().x = static_cast<float>(Second().column);
        Second().y = y + offset.y;
        session.Control().orientation = orientation;
    }
    // The ids are looked up on each call, so after another SetPair these return the new pair.
    WellBlock& First() { return session.Pool()[session.Pairs().LeftBlock]; }
    WellBlock& Second() { return session.Pool()[session.Pairs().RightBlock]; }
    PairControl& Control() { return session.Control(); }
};

// The five values after the name set up the well, the pair and the turn; the others are what must
// be found afterwards. An empty well means that nothing is placed.
struct RotationCase {
    const char* name;
    std::vector<std::string_view> well;
    int column;
    float y;
    int orientation;
    int direction;
    int firstColumn;
    float firstY;
    int secondColumn;
    float secondY;
    int orientationAfter;
};

class Rotations : public PairControlTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(Rotations, TurnKickOrFlip) {
    const RotationCase& c = GetParam();
    if (!c.well.empty()) Place(c.well);
    SetPair(c.column, c.y, c.orientation);
    Control().doRotate(c.direction);
    EXPECT_EQ(First().column, c.firstColumn);
    EXPECT_FLOAT_EQ(First().x, static_cast<float>(c.firstColumn));
    EXPECT_FLOAT_EQ(First().y, c.firstY);
    EXPECT_EQ(Second().column, c.secondColumn);
    EXPECT_FLOAT_EQ(Second().x, static_cast<float>(c.secondColumn));
    EXPECT_FLOAT_EQ(Second().y, c.secondY);
    EXPECT_EQ(Control().orientation, c.orientationAfter);
}

// Columns 0, 1, 3 and 4 are 12 high, so a pair at y 8 in column 2 can neither turn sideways nor be
// kicked. It flips instead: the first block goes up to 9 and the second takes its place at 8.
const std::vector<std::string_view> kGap = {
    "FF.FF.", "WW.WW.", "FF.FF.", "WW.WW.", "FF.FF.", "WW.WW.",
    "FF.FF.", "WW.WW.", "FF.FF.", "WW.WW.", "FF.FF.", "WW.WW.",
};

// A kick moves the first block away from the obstacle and gives the second the freed column. At
// the right wall, a turn from above to the right would need column 6, so the first goes from 5 to
// 4 and the second lands up in 5.
INSTANTIATE_TEST_SUITE_P(
    PieceControl, Rotations,
    ::testing::Values(
        RotationCase{"CounterClockwiseTurnsAroundTheFirst", {}, 2, 10, 0, +1, 2, 10, 2, 11, 1},
        RotationCase{"ClockwiseTurnsAroundTheFirst", {}, 2, 10, 0, -1, 2, 10, 2, 9, 3},
        RotationCase{"KickOffTheRightWall", {}, 5, 10, 1, -1, 4, 10, 5, 10, 0},
        RotationCase{"KickOffTheLeftWall", {}, 0, 10, 1, +1, 1, 10, 0, 10, 2},
        // A taller stack on the left pushes the pair one column to the right.
        RotationCase{
            "KickOffTheStack", {".F....", ".W....", ".F....", ".W...."}, 2, 3.5f, 1, +1, 3, 3.5f, 2, 3.5f, 2},
        RotationCase{"FlipInAOneColumnGap", kGap, 2, 8, 1, +1, 2, 9, 2, 8, 3}),
    [](const auto& info) { return info.param.name; });

TEST_F(PairControlTest, TargetOverlappingTheTopBlockByLessThanOneUnitIsAccepted) {
    Place({"...W..", "...F.."});
    // Column 3 is 2 high and the second block enters it at y 2.5. That is half a unit below height
    // + 1 = 3, and the turn is still accepted.
    SetPair(2, 2.5f, 3);
    Control().doRotate(+1);
    EXPECT_EQ(Control().orientation, 0);
    EXPECT_EQ(Second().column, 3);
    EXPECT_FLOAT_EQ(Second().y, 2.5f);
    // It lands on its next fall step, snapped onto column 3.
    Step();
    EXPECT_EQ(session.Well().TypeAt(3, 2), Element::Water);
}

TEST_F(PairControlTest, RotationNeedsBothBlocks) {
    SetPair(2, 10, 0);
    // With one block landed the other falls alone, so the turn must change nothing and make no
    // sound.
    session.LandBlock(session.Pairs().RightBlock);
    Control().doRotate(+1);
    EXPECT_EQ(Control().orientation, 0);
    EXPECT_TRUE(events.sounds.empty());
}

TEST_F(PairControlTest, ModernLockIgnoresAThirdTurnSilently) {
    SetPair(2, 10, 0);
    Control().modernScheme = Control().modernLock = true;
    Control().doRotate(+1);
    Control().doRotate(+1);
    // The first two turns make sounds of their own; clearing them leaves just what the third one
    // adds.
    events.sounds.clear();
    Control().doRotate(+1);
    EXPECT_EQ(Control().orientation, 2);
    EXPECT_TRUE(events.sounds.empty());
    Control().doRotate(-1);
    EXPECT_EQ(Control().orientation, 1);
}

TEST_F(PairControlTest, ShiftIsRefusedByWallsAndStacksAndLenientForTheSecondBlock) {
    Place({"W.....", "F....."});
    SetPair(2, 3.0f, 0);
    Control().doLeft();
    EXPECT_EQ(First().column, 1);
    // Column 0 is 2 high: the first block needs y >= 3 to enter it.
    First().y = 2.9f;
    Control().doLeft();
    EXPECT_EQ(First().column, 1);
    // The second block only needs y >= the height itself.
    SetPair(1, 2.0f, 2);
    ASSERT_EQ(Second().column, 0);
    Control().doRight();
    EXPECT_EQ(First().column, 2);
    // Only the recorded height changes, no blocks are placed. At height 3 the first block needs y
    // >= 4, so 3.5 is refused.
    session.Well().SetHeight(3, 3);
    First().y = 3.5f;
    Second().column = 2;
    Second().y = 2.0f;
    Control().doRight();
    EXPECT_EQ(First().column, 2) << "the first block stands below the top of column 3";
    // Below the first block, the second enters column 0 standing exactly on its top (y 2, height
    // 2), where the first block's test (y >= height + 1) would refuse it.
    int below = 0;
    // Searches for the orientation that puts the second block one unit below the first, so the
    // case does not depend on its number.
    while (OrientationOffset(below).y != -1)
        ++below;
    SetPair(1, 3.0f, below);
    ASSERT_EQ(Second().y, 2.0f);
    Control().doLeft();
    EXPECT_EQ(First().column, 0);
    EXPECT_EQ(Second().column, 0) << "the second block needs only y >= the column's height";
}

TEST_F(PairControlTest, HoldingLeftRepeatsAfterTheHoldTimeEveryFrame) {
    SetPair(5, 13, 1);
    std::vector<int> shiftFrames;
    for (int frame = 0; frame < 60; ++frame) {
        ControlInput input;
        input.left.pressed = frame == 0;
        // A press is set for a single frame, while held stays true throughout. At 60 frames a
        // second the 0.2 s hold time is 12 frames, and the shifts at 0, 12, 13, 14 and 15 take the
        // pair from column 5 to 0.
        input.left.held = true;
        int before = First().column;
        Control().CheckInputs(input, 1.0f / 60.0f);
        if (First().column != before) shiftFrames.push_back(frame);
    }
    // One shift on the press, none while the first 0.2 s are held, then one per frame to the wall.
    EXPECT_EQ(shiftFrames, (std::vector<int>{0, 12, 13, 14, 15}));
}

TEST_F(PairControlTest, PressResetsTheHoldTime) {
    SetPair(5, 13, 1);
    ControlInput hold;
    hold.left.held = true;
    ControlInput press = hold;
    press.left.pressed = true;
    Control().CheckInputs(press, 1.0f / 60.0f);
    // Ten frames stay under the 12 of the hold time. Without a reset the two stretches would add
    // up and start the repeat; with it only the two presses shift, from column 5 to 3.
    for (int frame = 0; frame < 10; ++frame)
        Control().CheckInputs(hold, 1.0f / 60.0f);
    Control().CheckInputs(press, 1.0f / 60.0f);
    for (int frame = 0; frame < 10; ++frame)
        Control().CheckInputs(hold, 1.0f / 60.0f);
    EXPECT_EQ(First().column, 3);
}

TEST_F(PairControlTest, HardDropOfAVerticalPairStacksTheSecondOnTheFirst) {
    Place({"..W...", "..F...", "..W..."});
    session.Progress().speed = 4;
    SetPair(2, 9, 1, Element::Earth, Element::Air);
    Control().doFullDrop();
    EXPECT_EQ(Picture(), (std::vector<std::string>{"..A...", "..E...", "..W...", "..F...", "..W..."}));
    // The award equals the speed, 4, and is placed at the cell where the first block landed:
    // column 2, row 3, on top of the three placed blocks.
    EXPECT_EQ(events.awards, (std::vector<Award>{{4, AwardType::Drop, {2, 3}}}));
    EXPECT_EQ(session.Pairs().LeftBlock, kNoBlock);
    EXPECT_EQ(session.Pairs().RightBlock, kNoBlock);
}

TEST_F(PairControlTest, HardDropWithEqualHeightsLandsTheSecondFirstAndAwardsAtTheFirst) {
    Place({"...W..", "..EF.."});
    SetPair(2, 9, 0);
    Control().doFullDrop();
    // Column 2 is 1 high and column 3 is 2 high, so the blocks land in rows 1 and 2; the award is
    // placed at the first one's cell.
    EXPECT_EQ(events.awards, (std::vector<Award>{{1, AwardType::Drop, {2, 1}}}));
    // An orientation-3 pair on an upside-down order: the second is lower and lands first.
    SetPair(4, 9, 3, Element::Earth, Element::Air);
    Control().doFullDrop();
    EXPECT_EQ(session.Well().TypeAt(4, 0), Element::Air);
    EXPECT_EQ(session.Well().TypeAt(4, 1), Element::Earth);
    // Here the second block reaches row 0 and the first rests on it, and the award is placed at
    // the second one's cell.
    EXPECT_EQ(events.awards.back().position, (Vec2{4, 0}));
}

TEST_F(PairControlTest, HardDropAwardsEvenWithoutAPair) {
    session.Progress().speed = 3;
    Control().doFullDrop();
    // With no block to place it at, the award keeps the speed as its amount and goes to (0, 0).
    EXPECT_EQ(events.awards, (std::vector<Award>{{3, AwardType::Drop, {0, 0}}}));
}

TEST_F(PairControlTest, SoftDropFallsAtLeastTenUnitsPerSecond) {
    SetPair(2, 13, 0);
    ControlInput soft;
    soft.softDrop.held = true;
    session.Pairs().isStarting = false;
    Step(soft);
    EXPECT_NEAR(First().y, 13 - 10.0f / 60, 1e-4);
    EXPECT_NEAR(Second().y, 13 - 10.0f / 60, 1e-4);
    Step();
    // The second step falls at the normal 1.3 units per second, so the two steps together cover
    // (10 + 1.3) / 60.
    EXPECT_NEAR(First().y, 13 - 11.3f / 60, 1e-4);
}

TEST(FallVelocity, SoftDropNeverSlowsAndNothingExceedsThirty) {
    struct Case {
        int speed;
        float multiplier;
        bool soft;
        float velocity;
    };
    // Soft drop lifts 1.3 to 10 but leaves the 13 of speed 40 as it is. A multiplier of 10 turns
    // 1.3 into 13, and at speed 7 it runs into the limit of 30, which speed 99 reaches without
    // one.
    for (Case c : {Case{1, 1, false, 1.3f}, Case{1, 1, true, 10}, Case{1, 10, false, 13},
                   Case{7, 10, false, 30}, Case{40, 1, true, 13}, Case{99, 1, false, 30}})
        EXPECT_FLOAT_EQ(BlockFallVelocity(PairFallRate(c.speed), c.multiplier, c.soft), c.velocity)
            << "speed " << c.speed;
}

} // namespace
} // namespace puzzle::testing
