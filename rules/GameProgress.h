#pragma once
#include "rules/AwardType.h"
#include "rules/Element.h"
#include "rules/WellGeometry.h"
#include <array>
#include <cstddef>
#include <string>

namespace puzzle {

class GameSession;

// The score and progress of the game in progress: points, speed level, all-clears, drops and the
// per-element counts of destroyed blocks and earned units.
class GameProgress {
public:
    explicit GameProgress(GameSession& session) : session_(session) {}

    void Reset();

    void AddPoints(int amount, AwardType type, Vec2 position);
    // A pair has fully landed: counts it and raises the speed when the difficulty's step is due.
    void BlockDropped();
    void AddBlocksDestroyed(int amount, Element type, int scoreMultiplier);
    void UpdateDestroyPosition(Element type, Vec2 position);
    // A drop's clearing has ended after at least one clear.
    void BlocksDestroyed();
    void AddClear();
    // 1 or 3; anything else is normal (2).
    void SetDifficulty(int d) { difficulty = (d == 1 || d == 3) ? d : 2; }

    int Destroyed(Element e) const { return destroyed[slot(e)]; }
    int Earned(Element e) const { return earned[slot(e)]; }
    Vec2 DestroyPosition(Element e) const { return destroyPosition[slot(e)]; }

    int score = 0;
    int speed = 1;
    int clears = 0;
    int difficulty = 2;
    int numBlocksDropped = 0;
    int numDestroys = 0;
    std::string gameType = "STANDARD";
    std::array<int, 6> destroyed{};
    std::array<int, 6> earned{};
    std::array<Vec2, 6> destroyPosition{};

private:
    static std::size_t slot(Element e) { return static_cast<std::size_t>(e); }
    void increaseSpeed();

    GameSession& session_;
};

} // namespace puzzle
