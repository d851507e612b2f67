/*
 * Drives the rules through a bare GameSession in fixed steps of 1/60 second and checks speed,
 * coins, pair order, the play clock, pausing and the end of a game. The progress tests call the
 * session's counters directly, with no blocks falling, while the overflow tests first fill a
 * column with Place. Results are read from the session and from the recorded events. The last test
 * lets a seeded bot play the same game twice and compares the scores.
 */
#include "PuzzleFixtures.h"
#include "engine/Log.h"
#include "rules/Scoring.h"

#include <gtest/gtest.h>

namespace puzzle::testing {
namespace {

struct GameSessionTest : SessionFixture, ::testing::Test {
    // Steps until a pair is in play, at most one second.
    void AwaitPair() {
        for (int frame = 0; frame < 60 && !session.Pairs().isActive; ++frame)
            Step();
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(session.Pairs().isActive);
        ASSERT_NE(session.Pairs().LeftBlock, kNoBlock);
    }
    void HardDrop() {
        ControlInput drop;
        drop.hardDrop.pressed = true;
        Step(drop);
    }
};

// raisedAtDrop lists the drops, counted from 1, at which the speed must rise.
struct SpeedCase {
    int difficulty;
    std::vector<int> raisedAtDrop;
};

class SpeedRule : public GameSessionTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedRule, RaisesTheSpeedEveryStepOfDrops) {
    session.Progress().SetDifficulty(GetParam().difficulty);
    std::vector<int> raisedAt;
    for (int drop = 1; drop <= 30; ++drop) {
        std::size_t before = events.speedsRaised.size();
        session.Progress().BlockDropped();
        if (events.speedsRaised.size() > before) raisedAt.push_back(drop);
    }
    EXPECT_EQ(raisedAt, GetParam().raisedAtDrop);
    // Speed starts at 1, so rises at drops 15 and 30 leave it at 3.
    EXPECT_EQ(session.Progress().speed, 1 + static_cast<int>(raisedAt.size()));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, SpeedRule,
                         ::testing::Values(SpeedCase{1, {15, 30}}, SpeedCase{2, {10, 20, 30}},
                                           SpeedCase{3, {5, 10, 15, 20, 25, 30}},
                                           // Unknown difficulties play as normal.
                                           SpeedCase{7, {10, 20, 30}}));

TEST_F(GameSessionTest, SpeedLevelsEarnCoinsAndQueueVoidBlocks) {
    session.Progress().SetDifficulty(kHard);
    // On hard the speed rises every 5 drops, so 95 drops bring 19 rises, from speed 1 to 20.
    for (int drop = 0; drop < 5 * 19; ++drop)
        session.Progress().BlockDropped();
    EXPECT_EQ(session.Progress().speed, 20);
    // Speeds 5, 10, 15 and 20 each earn a coin.
    EXPECT_EQ(events.coins, std::vector<CoinReason>(4, CoinReason::Speed));
    EXPECT_TRUE(session.Pairs().queueDiamond);
}

TEST_F(GameSessionTest, TetrisGamesSpeedUpEveryThirdClearingDrop) {
    session.Progress().gameType = "TETRIS";
    // Two rises, one for each full three clearing drops, take the speed from 1 to 3; the seventh
    // drop adds none.
    for (int drop = 0; drop < 7; ++drop)
        session.Progress().BlocksDestroyed();
    EXPECT_EQ(session.Progress().speed, 3);
    EXPECT_EQ(session.Progress().numDestroys, 7);
    EXPECT_EQ(events.blocksDestroyed, 7);
}

TEST_F(GameSessionTest, AnAwardCrossingThousandsEarnsOneCoin) {
    session.Progress().AddPoints(990, AwardType::Drop, {});
    EXPECT_TRUE(events.coins.empty());
    // 990 + 1020 = 2010 passes both 1000 and 2000 in one award, which still earns a single coin.
    session.Progress().AddPoints(1020, AwardType::Drop, {});
    EXPECT_EQ(events.coins, (std::vector<CoinReason>{CoinReason::Score}));
    EXPECT_EQ(session.Progress().score, 2010);
}

TEST_F(GameSessionTest, FirstPairOfAGameHasTwoElementsLaterOnesMayRepeat) {
    // The first 0.1 gives Earth; the next two would repeat it, so the first pair draws on until
    // 0.6 gives Water. The second pair may repeat and takes 0.3 twice, Air and Air. The source is
    // set before the start because the first preview is drawn there.
    ScriptedRandom sameTwice({0.1f, 0.1f, 0.1f, 0.6f, 0.3f, 0.3f});
    session.SetRandom(sameTwice);
    session.StartNewGame();
    EXPECT_EQ(session.Pairs().previewLeftType, Element::Earth);
    EXPECT_EQ(session.Pairs().previewRightType, Element::Water);
    AwaitPair();
    EXPECT_EQ(session.Pool()[session.Pairs().LeftBlock].type, Element::Earth);
    EXPECT_EQ(session.Pool()[session.Pairs().RightBlock].type, Element::Water);
    EXPECT_EQ(session.Pairs().previewLeftType, Element::Air);
    EXPECT_EQ(session.Pairs().previewRightType, Element::Air);
}

TEST_F(GameSessionTest, StartDelayIsHalfASecond) {
    session.StartNewGame();
    int frames = 0;
    // Half a second is 30 steps, and the pair comes into play on the step after them.
    while (!session.Pairs().isActive && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 31);
    EXPECT_FLOAT_EQ(session.Pairs().fallSpeed, 1.3f);
}

TEST_F(GameSessionTest, QueuedVoidComesAsTheSecondBlockOfTheNextPairButOne) {
    session.StartNewGame();
    AwaitPair();
    // The next pair is already drawn as the preview, so the void first shows in the preview after
    // that one and falls a pair later.
    session.Pairs().QueueDiamond();
    HardDrop();
    Step();
    EXPECT_EQ(session.Pairs().previewRightType, Element::Void);
    EXPECT_NE(session.Pool()[session.Pairs().RightBlock].type, Element::Void);
    HardDrop();
    Step();
    EXPECT_EQ(session.Pool()[session.Pairs().RightBlock].type, Element::Void);
    EXPECT_NE(session.Pairs().previewRightType, Element::Void);
}

TEST_F(GameSessionTest, ThirteenBlocksInAColumnPlayOnFourteenEndTheGame) {
    std::vector<std::string_view> tall;
    // Fire and water alternate so that no two neighbours in the column match and nothing clears.
    for (int row = 0; row < 12; ++row)
        tall.push_back(row % 2 ? "..W..." : "..F...");
    Place(tall);
    session.Pairs().InitializeBlockPair();
    // The pair spawns over columns 2 and 3: its first block fills row 12.
    HardDrop();
    EXPECT_EQ(session.Well().Height(2), 13);
    Step();
    ASSERT_FALSE(session.IsGameOver());
    EXPECT_TRUE(session.Pairs().isActive);
    // The next first block lands in the overflow row on its first fall step.
    Step();
    EXPECT_EQ(session.Well().Height(2), 14);
    HardDrop();
    Step();
    EXPECT_TRUE(session.IsGameOver());
    EXPECT_EQ(events.gameOverScores.size(), 1u);
    EXPECT_FALSE(session.Pairs().isActive);
    for (int frame = 0; frame < 120; ++frame)
        Step();
    EXPECT_EQ(session.Pairs().LeftBlock, kNoBlock) << "no pair after the game ended";
}

TEST_F(GameSessionTest, LandingOnAFullColumnWritesNothingAndEndsTheGame) {
    std::vector<std::string_view> full;
    for (int row = 0; row < kGridRows; ++row)
        full.push_back(row % 2 ? "..W..." : "..F...");
    Place(full);
    ASSERT_EQ(session.Well().Height(2), kGridRows);
    // Land takes a block from the pool and the full column gives it back, so the count must end
    // where it began.
    int inUse = session.Pool().InUse();
    BlockId extra = Land(Element::Earth, 2);
    EXPECT_FALSE(session.Pool()[extra].inUse);
    EXPECT_EQ(session.Pool().InUse(), inUse);
    EXPECT_EQ(session.Well().Height(2), kGridRows);
    EXPECT_TRUE(session.Well().Overflowed());
    // The landing only notes the overflow; the game ends in the clearing that follows.
    session.CheckForDestroyBlocks(1);
    RunClearing();
    EXPECT_TRUE(session.IsGameOver());
}

TEST_F(GameSessionTest, LandingOnAnOccupiedCellWarnsAndReplacesTheBlock) {
    Place({"..W...", "..F..."});
    BlockId lower = session.Well().At(2, 1);
    // Lowering the recorded height to 1 leaves the water block in row 1, so the next landing is
    // aimed at a taken cell.
    session.Well().SetHeight(2, 1);
    std::vector<std::string> lines;
    int listener = engine::AddLogListener([&](const std::string& line) { lines.push_back(line); });
    Land(Element::Earth, 2);
    engine::RemoveLogListener(listener);
    EXPECT_EQ(lines, (std::vector<std::string>{"WARNING: GRID SPOT OCCUPIED: 2, 2"}));
    EXPECT_EQ(session.Well().TypeAt(2, 1), Element::Earth);
    EXPECT_FALSE(session.Pool()[lower].inUse);
}

TEST_F(GameSessionTest, ThePlayClockRunsFromTheFirstPairAndStopsWhilePaused) {
    session.StartNewGame();
    AwaitPair();
    EXPECT_LE(session.Finished().seconds, 1.0 / 60 + 1e-9) << "the start delay is not play";
    for (int frame = 0; frame < 600; ++frame)
        Step();
    // 600 steps are 10 seconds; the tolerance allows for the one step that may already have
    // counted when the pair arrived.
    EXPECT_NEAR(session.Finished().seconds, 10.0, 1.01 / 60);
    session.SetPaused(true);
    for (int frame = 0; frame < 120; ++frame)
        Step();
    EXPECT_NEAR(session.Finished().seconds, 10.0, 1.01 / 60);
}

TEST_F(GameSessionTest, PauseFreezesTheFallAndTheInput) {
    session.StartNewGame();
    AwaitPair();
    float y = session.Pool()[session.Pairs().LeftBlock].y;
    session.SetPaused(true);
    ControlInput left;
    // The press stays set through all 30 paused steps. The same input shifts the pair once the
    // pause ends, which shows that only the pause held it back.
    left.left.pressed = true;
    for (int frame = 0; frame < 30; ++frame)
        Step(left);
    EXPECT_FLOAT_EQ(session.Pool()[session.Pairs().LeftBlock].y, y);
    EXPECT_EQ(session.Pool()[session.Pairs().LeftBlock].column, 2);
    session.SetPaused(false);
    Step(left);
    EXPECT_EQ(session.Pool()[session.Pairs().LeftBlock].column, 1);
}

// A bot that drops every pair at once into the column of the lowest stack.
int PlayWholeGame(std::uint32_t seed, int* framesOut = nullptr) {
    SeededRandom random(seed);
    GameEvents quiet;
    GameSession session(random, quiet);
    session.StartNewGame();
    int frames = 0;
    while (!session.IsGameOver() && frames < 200000) {
        ControlInput input;
        if (session.Pairs().LeftBlock != kNoBlock && frames % 3 == 0) {
            // The target moves on one column every 7 frames and wraps at the tower's width: frame
            // 45 gives 45 / 7 = 6, and 6 % 6 = 0. It depends on the frame count alone, which keeps
            // a run repeatable for a given seed.
            int target = frames / 7 % kTowerWidth;
            int column = session.Pool()[session.Pairs().LeftBlock].column;
            input.left.pressed = column > target;
            input.right.pressed = column < target;
            input.rotateCCW.pressed = frames % 5 == 0;
            input.hardDrop.pressed = column == target;
        }
        session.Step(1.0f / 60.0f, input);
        ++frames;
    }
    if (framesOut) *framesOut = frames;
    return session.Progress().score;
}

TEST(WholeGame, EndsAndIsExactlyRepeatable) {
    int frames = 0;
    int score = PlayWholeGame(7, &frames);
    // Reaching the frame limit would also end the loop, so a count below it shows that the game
    // itself ended.
    EXPECT_LT(frames, 200000);
    EXPECT_GT(score, 0);
    EXPECT_EQ(PlayWholeGame(7), score);
}

} // namespace
} // namespace puzzle::testing
