#pragma once
#include "rules/AwardType.h"
#include "rules/Element.h"
#include "rules/FinishedGame.h"
#include "rules/WellGeometry.h"
#include <string_view>

namespace puzzle {

enum class CoinReason { Score, Speed };
inline constexpr std::string_view CoinReasonName(CoinReason reason) {
    return reason == CoinReason::Score ? "SCORE" : "SPEED";
}

// What a game session tells the world around it: the screen, the sounds, and the managers that
// count currency and keep records. Every notice has a default that does nothing, so a bot or a test
// listens only to what it checks.
class GameEvents {
public:
    virtual ~GameEvents() = default;

    // After the score has changed by `amount`.
    virtual void PointsAwarded(int /*amount*/, AwardType /*type*/, Vec2 /*position*/) {}
    virtual void ScoreChanged() {}
    virtual void SpeedRaised(int /*speed*/) {}
    virtual void CoinEarned(CoinReason /*reason*/) {}
    // An all-clear was counted: it earns a gem.
    virtual void GemEarned() {}
    virtual void AllClear() {}
    virtual void BlockSound(std::string_view /*key*/) {}
    virtual void ReservedBlockSound(std::string_view /*key*/) {}
    // `count` trails of one unit each; `toCounter` sends them to the element's counter on the game
    // screen, otherwise they end at `to`.
    virtual void ElementTrails(Element /*type*/, Vec2 /*from*/, Vec2 /*to*/, bool /*toCounter*/,
                               int /*count*/, bool /*withSound*/) {}
    // Blocks of one element were credited: `amount` destroyed, `amount` x `multiplier` earned.
    virtual void BlocksCredited(int /*amount*/, Element /*type*/, int /*multiplier*/, Vec2 /*position*/) {}
    // A drop's clearing ended after at least one clear.
    virtual void BlocksDestroyed() {}
    virtual void ComboLogged(int /*count*/, bool /*isClear*/) {}
    // A cascade's step found squares to clear: the chain has reached `multiplier` (2 and up).
    virtual void ChainStep(int /*multiplier*/) {}
    // A 2x2 square of `type` clears; `corner` is its lower-left cell.
    virtual void SquareCleared(Element /*type*/, Vec2 /*corner*/) {}
    virtual void HardDropped() {}
    // The start delay has passed and the first pair falls.
    virtual void GameStarted() {}
    // A column overflowed: the game as it ended.
    virtual void GameOver(const FinishedGame& /*game*/) {}
};

} // namespace puzzle
