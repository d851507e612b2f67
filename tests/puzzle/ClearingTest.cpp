/*
 * Checks how the well clears squares, lets blocks fall and scores chains. Tests lay out a picture
 * with its top row first, may land single blocks on it, run the clearing to its end, and then
 * compare the recorded events, the progress and the picture that is left. Positions are {column,
 * row}, counted from the bottom left. Two awards recur: the squares' award is the number of 2x2
 * squares cubed, times speed and chain multiplier; the blocks' award is the sum of their points
 * times the multiplier, without the speed.
 */
#include "PuzzleFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace puzzle::testing {
namespace {

using Pic = std::vector<std::string>;

// The speed is set before the search because awards depend on it. The search starts at multiplier
// 1, and RunClearing then carries the chain through.
struct ClearingTest : SessionFixture, ::testing::Test {
    void Clear(int speed = 1) {
        session.Progress().speed = speed;
        session.CheckForDestroyBlocks(1);
        RunClearing();
    }
};

// At speed 3 the first step clears three squares: 3 x 3 x 3 x 3 = 81, and 3 x 16 = 48 for their
// blocks. The earth blocks then fall into one square at {1, 0} with two attached. At multiplier 2
// that gives 1 x 3 x 2 = 6 and (16 + 2) x 2 = 36. The six earth blocks also earn double, 12, while
// those of the first step earn their plain number.
TEST_F(ClearingTest, WorkedExampleChainsTwoStepsWithRisingMultiplier) {
    Place({
        ". E . . W W",
        "A E E . W W",
        "F F E . F F",
        "F F E E F F",
    });
    Clear(3);
    EXPECT_EQ(events.awards, (std::vector<Award>{
                                 {81, AwardType::DestroySquare, {4, 2}},
                                 {48, AwardType::DestroyedAdjacentBlocks, {0, 1}},
                                 {6, AwardType::DestroySquare, {1, 0}},
                                 {36, AwardType::DestroyedAdjacentBlocks, {1, 1}},
                             }));
    const GameProgress& p = session.Progress();
    EXPECT_EQ(p.score, 81 + 48 + 6 + 36);
    EXPECT_EQ(p.Destroyed(Element::Fire), 8);
    EXPECT_EQ(p.Earned(Element::Fire), 8);
    EXPECT_EQ(p.Destroyed(Element::Water), 4);
    EXPECT_EQ(p.Destroyed(Element::Earth), 6);
    EXPECT_EQ(p.Earned(Element::Earth), 12);
    EXPECT_EQ(events.TrailsOf(Element::Fire), 8);
    EXPECT_EQ(events.TrailsOf(Element::Earth), 12);
    EXPECT_EQ(events.blocksDestroyed, 1);
    EXPECT_EQ(events.combos, (std::vector<Combo>{{2, false}}));
    EXPECT_EQ(events.chainSteps, (std::vector<int>{2})); // the second step is the chain's banner
    // Each square bursts where it cleared, in its element's colour.
    EXPECT_EQ(events.squares, (std::vector<std::pair<Element, Vec2>>{{Element::Fire, {0, 0}},
                                                                     {Element::Fire, {4, 0}},
                                                                     {Element::Water, {4, 2}},
                                                                     {Element::Earth, {1, 0}}}));
    EXPECT_EQ(Picture(), (Pic{"A....."}));
    EXPECT_EQ(p.DestroyPosition(Element::Water), (Vec2{4, 2}));
    EXPECT_TRUE(session.Pairs().isActive);
}

// `squares` counts overlapping 2x2 squares, so a 3x3 area has four. `after` is the picture once
// the rest has fallen.
struct AreaCase {
    const char* name;
    std::vector<std::string_view> rows;
    int squares;
    int adjacentPoints;
    Pic after;
};

class ClearedAreas : public ClearingTest, public ::testing::WithParamInterface<AreaCase> {};

// At speed 2, four squares give 4 x 4 x 4 x 2 = 128 and a single one gives 2. The blocks' points
// are compared without the speed.
TEST_P(ClearedAreas, ScoreSquaresAndAttachedBlocks) {
    const AreaCase& c = GetParam();
    Place(c.rows);
    Clear(2);
    ASSERT_GE(events.awards.size(), 2u);
    // The position is copied from the award itself, so this compares only the amount and the type.
    EXPECT_EQ(events.awards[0], (Award{c.squares * c.squares * c.squares * 2, AwardType::DestroySquare,
                                       events.awards[0].position}));
    EXPECT_EQ(events.awards[1].amount, c.adjacentPoints);
    EXPECT_EQ(events.awards[1].type, AwardType::DestroyedAdjacentBlocks);
    EXPECT_EQ(Picture(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, ClearedAreas,
    ::testing::Values(
        // Square blocks score 3 + 1, attached ones 1: 4 x 4 + 3 = 19.
        AreaCase{"SquareWithThreeAttached", {"F.F...", "FFF...", "FFW..."}, 1, 19, {"..W..."}},
        // Corners 3 + 4, edge middles 6 + 4, the centre 12 + 4: 4 x 7 + 4 x 10 + 16 = 84.
        AreaCase{"ThreeByThree", {"WWW...", "WWW...", "WWWA.."}, 4, 84, {"...A.."}},
        // Two overlapping squares in a 2x3 area: the end rows score 3 + 2, the middle row 6 + 2.
        AreaCase{"TwoByThree", {"EE....", "EE....", "EEA..."}, 2, 4 * 5 + 2 * 8, {"..A..."}},
        AreaCase{
            "DiagonalIsNotAttached", {"..F...", "FFW...", "FFA..."}, 1, 16, {"..F...", "..W...", "..A..."}}),
    [](const auto& info) { return info.param.name; });

// Only the search runs, not the clearing, so the grid is read as the search filled it. A cell
// outside the cleared area, such as (3, 0), holds 0.
TEST_F(ClearingTest, PointsGridOfThreeByThree) {
    Place({"WWW...", "WWW...", "WWW..."});
    session.Progress().speed = 1;
    session.CheckForDestroyBlocks(1);
    const PointsGrid& points = session.Clearer().Points();
    EXPECT_EQ(points(0, 0), 7);
    EXPECT_EQ(points(1, 0), 10);
    EXPECT_EQ(points(1, 1), 16);
    EXPECT_EQ(points(2, 2), 7);
    EXPECT_EQ(points(3, 0), 0);
}

// The gap opens in the middle of column 0: F stays on the floor, while W and A each drop two rows,
// from 3 and 4 to 1 and 2.
TEST_F(ClearingTest, BlocksAboveTheGapKeepTheirOrder) {
    Place({
        "A.....",
        "W.....",
        "EE....",
        "EE....",
        "FW....",
    });
    Clear();
    EXPECT_EQ(Picture(), (Pic{"A.....", "W.....", "FW...."}));
}

TEST_F(ClearingTest, TheBlockInTheOverflowRowFallsIntoTheGapToo) {
    // Column 0 stands in every row up to the overflow row; the square at its foot clears.
    std::vector<std::string_view> rows = {"A....."};
    // Fills the rows between the top block and the square, alternating W and F. With one row above
    // and two below, the picture has exactly kGridRows rows.
    for (int row = kGridRows - 2; row >= 2; --row)
        rows.push_back(row % 2 ? "W....." : "F.....");
    rows.push_back("EE....");
    rows.push_back("EE....");
    Place(rows);
    ASSERT_EQ(session.Well().Height(0), kGridRows);
    Clear();
    // The square takes two blocks out of column 0, so the top block ends two rows lower, at index
    // kGridRows - 3.
    EXPECT_EQ(session.Well().Height(0), kGridRows - 2);
    EXPECT_EQ(session.Well().TypeAt(0, kGridRows - 3), Element::Air)
        << "the top block came down with the rest";
    EXPECT_EQ(session.Well().TypeAt(0, kGridRows - 1), Element::None);
}

// One square at speed 4 gives 4, and its four blocks give 4 x 4 = 16. The all-clear adds 100 times
// the speed, 400.
TEST_F(ClearingTest, ClearThatEmptiesTheWellIsAnAllClearAndTheChainGoesOn) {
    Place({"FF....", "FF...."});
    Clear(4);
    EXPECT_EQ(events.awards, (std::vector<Award>{
                                 {4, AwardType::DestroySquare, {0, 0}},
                                 {16, AwardType::DestroyedAdjacentBlocks, {0, 1}},
                                 {400, AwardType::AllClear, {2.5f, 0}},
                             }));
    EXPECT_EQ(events.allClears, 1);
    EXPECT_EQ(events.gems, 1);
    EXPECT_EQ(session.Progress().clears, 1);
    // One clearing step: no chain combo, but the all-clear combo of one element.
    EXPECT_EQ(events.combos, (std::vector<Combo>{{1, true}}));
    EXPECT_EQ(events.blocksDestroyed, 1);
}

// Equal elements meet only diagonally here, so no square forms. The pair must still become active
// again, or the game would stop after a drop that clears nothing.
TEST_F(ClearingTest, DropThatClearsNothingReportsNothing) {
    Place({"FW....", "WF...."});
    Clear();
    EXPECT_TRUE(events.awards.empty());
    EXPECT_EQ(events.blocksDestroyed, 0);
    EXPECT_TRUE(events.combos.empty());
    EXPECT_TRUE(events.chainSteps.empty());
    EXPECT_TRUE(session.Pairs().isActive);
}

// The void lands on top of column 0, at row 3. Four water blocks and two void blocks go, including
// those that do not touch it. An award of 0 for attached blocks is still reported.
TEST_F(ClearingTest, VoidOnWaterClearsEveryWaterAndVoidBlock) {
    Place({
        "W.....",
        "V...W.",
        "WE..FW",
    });
    Land(Element::Void, 0);
    Clear(5);
    ASSERT_GE(events.awards.size(), 2u);
    // Six blocks listed column by column: 1 + 2 + ... + 6, no multiplier, no speed factor.
    EXPECT_EQ(events.awards[0], (Award{21, AwardType::Void, {0, 3}}));
    EXPECT_EQ(events.awards[1], (Award{0, AwardType::DestroyedAdjacentBlocks, {0, 1}}));
    EXPECT_EQ(Picture(), (Pic{".E..F."}));
    // Not credited as destroyed or earned.
    EXPECT_EQ(session.Progress().Destroyed(Element::Water), 0);
    EXPECT_EQ(std::count(events.sounds.begin(), events.sounds.end(), "VOID"), 1);
}

// The fire block must land first, so that the void comes to rest on it at {1, 1}. Three fire
// blocks and the void make four, hence 1 + 2 + 3 + 4.
TEST_F(ClearingTest, VoidOnItsPartnerClearsThePartnersElement) {
    Place({"A.F...", "F.A..."});
    Land(Element::Fire, 1);
    Land(Element::Void, 1);
    Clear(1);
    EXPECT_EQ(events.awards[0], (Award{1 + 2 + 3 + 4, AwardType::Void, {1, 1}}));
    EXPECT_EQ(Picture(), (Pic{"A.A..."}));
}

// The bonus is 100 times the speed, 300 here. Unlike a void that lands on an element, this one is
// credited as destroyed and earned. The water block stays, so there is no all-clear.
TEST_F(ClearingTest, VoidOnTheFloorEarnsTheFloorBonusAndSkipsAMultiplier) {
    Place({"......", "..W..."});
    Land(Element::Void, 0);
    Clear(3);
    EXPECT_EQ(events.awards, (std::vector<Award>{
                                 {300, AwardType::TechBonus, {0, 0}},
                                 {0, AwardType::DestroyedAdjacentBlocks, {0, 1}},
                             }));
    EXPECT_EQ(session.Progress().Destroyed(Element::Void), 1);
    EXPECT_EQ(session.Progress().Earned(Element::Void), 1);
    // The search after the bonus runs at multiplier 3 and finds nothing: a chain of two steps.
    EXPECT_EQ(events.combos, (std::vector<Combo>{{2, false}}));
    EXPECT_EQ(events.blocksDestroyed, 1);
    EXPECT_NE(std::find(events.sounds.begin(), events.sounds.end(), "TECH_BONUS"), events.sounds.end());
}

// With nothing else in the well, the bonus also empties it: 100 x 2 for the all-clear comes last,
// and its combo follows that of the chain.
TEST_F(ClearingTest, LoneVoidOnTheFloorIsAlsoAnAllClear) {
    Land(Element::Void, 3);
    Clear(2);
    EXPECT_EQ(events.awards.back(), (Award{200, AwardType::AllClear, {2.5f, 0}}));
    EXPECT_EQ(events.combos, (std::vector<Combo>{{2, false}, {1, true}}));
}

TEST_F(ClearingTest, BlocksFallingAfterAClearLandOnThePackedColumn) {
    Place({
        "FFW...",
        "EEA...",
        "EEW...",
    });
    // The search is called directly, because Clear would run the whole clearing and leave no
    // frames to count.
    session.CheckForDestroyBlocks(1);
    // The destroyed blocks shrink away in 0.2 s, that is 12 frames at 60 per second.
    for (int frame = 0; frame < 11; ++frame)
        Step();
    EXPECT_EQ(session.Clearer().NumBlocksToDestroy(), 4);
    Step();
    Step();
    EXPECT_EQ(session.Clearer().NumBlocksToDestroy(), 0);
    RunClearing();
    // The two fire blocks fall two rows to the floor. Column 2 holds no earth, so it keeps its
    // three blocks.
    EXPECT_EQ(Picture(), (Pic{"..W...", "..A...", "FFW..."}));
}

} // namespace
} // namespace puzzle::testing
