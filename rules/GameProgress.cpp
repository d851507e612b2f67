/*
 * Keeps the running totals of a game and turns their changes into notices for the session's
 * listener. Landed pairs and, in one game type, finished clearings drive the speed level, which in
 * turn can earn a coin or queue a diamond with the pair flow. A destroy position has to be stored
 * before its blocks are credited, because the credit passes on the last one stored.
 */
#include "rules/GameProgress.h"

#include "rules/GameSession.h"
#include "rules/Scoring.h"

#include <climits>

namespace puzzle {

// Difficulty, game type and the stored destroy positions are left as they are.
void GameProgress::Reset() {
    score = 0;
    speed = 1;
    clears = 0;
    destroyed.fill(0);
    earned.fill(0);
    numBlocksDropped = 0;
    numDestroys = 0;
}

void GameProgress::AddPoints(int amount, AwardType type, Vec2 position) {
    int old = score;
    // A score cannot wrap around, however long the game.
    score = amount > INT_MAX - old ? INT_MAX : old + amount;
    // One coin per award that crosses a thousand, however many it crosses.
    if (old / kPointsPerScoreCoin != score / kPointsPerScoreCoin)
        session_.Events().CoinEarned(CoinReason::Score);
    session_.Events().ScoreChanged();
    session_.Events().PointsAwarded(amount, type, position);
}

void GameProgress::BlockDropped() {
    ++numBlocksDropped;
    // The drop just counted is included in the test.
    if (RaisesSpeed(difficulty, numBlocksDropped)) increaseSpeed();
}

void GameProgress::increaseSpeed() {
    ++speed;
    session_.Events().SpeedRaised(speed);
    session_.Events().ScoreChanged();
    if (speed % kCoinEverySpeedLevels == 0) session_.Events().CoinEarned(CoinReason::Speed);
    if (speed % kVoidEverySpeedLevels == 0) session_.Pairs().QueueDiamond();
}

void GameProgress::AddBlocksDestroyed(int amount, Element type, int scoreMultiplier) {
    Vec2 position{};
    if (type != Element::None) {
        destroyed[slot(type)] += amount;
        earned[slot(type)] += amount * scoreMultiplier;
        // None has no position of its own and is reported at the origin, with nothing counted.
        position = destroyPosition[slot(type)];
    }
    session_.Events().BlocksCredited(amount, type, scoreMultiplier, position);
}

void GameProgress::UpdateDestroyPosition(Element type, Vec2 position) {
    if (type != Element::None) destroyPosition[slot(type)] = position;
}

void GameProgress::BlocksDestroyed() {
    session_.Events().BlocksDestroyed();
    ++numDestroys;
    // This comes on top of the raises by drops: clearings 3, 6, 9 and so on each add a level.
    if (gameType == "TETRIS" && numDestroys % 3 == 0) increaseSpeed();
}

void GameProgress::AddClear() {
    ++clears;
    session_.Events().GemEarned();
}

} // namespace puzzle
