#pragma once
#include "engine/Behaviour.h"
#include "puzzle/GameResults.h"
#include "rules/FinishedGame.h"

#include <string>
#include <string_view>

namespace puzzle {

// Ends a game: stops the pairs, takes the boosts for the coming conversion, keeps the bests,
// turns the score text into the results, darkens the well behind them and shows "Complete!".
class GameOverManager : public engine::Behaviour {
public:
    static inline GameOverManager* instance = nullptr;
    static constexpr float kConversionDelay = 1;
    static constexpr float kCoverFadeTime = 1;
    static constexpr int kCompleteTextSize = 60;
    // "Complete!" gets smaller where the well is narrow on the screen, to stay inside its walls.
    static constexpr float kCompleteTextWidth = 5.5f;
    // Where the results lead once the conversion is over.
    static std::string_view AfterResultsMenu();

    void Awake() override;
    void OnDestroy() override;

    // Called once per game by the well when a column overflows.
    static void DoGameOver(const FinishedGame& game);
    static void DoGameOver(int score, int speed, int clears) { DoGameOver(GameOf(score, speed, clears)); }
    // The player leaves the results for the garden.
    static void endGameOver();
    static bool IsGameOver();

    int gameOverScore = 0;
    int gameOverSpeed = 0;
    int gameOverClears = 0;
    bool gameOverActive = false;
    // Taken when the game ended, for the conversion that follows.
    BoostFractions boosts;
    double gameDuration = 0;
    // The results as last written to the score text.
    std::string resultsText;

private:
    engine::Routine handOverToConversion(int score, int speed);
};

} // namespace puzzle
