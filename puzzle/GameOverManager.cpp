/*
 * Carries a finished game from its last move to the menu after the results. DoGameOver stops the
 * pairs, fixes the boosts, submits the scores, writes the results text and starts a routine that
 * hands over to the element conversion. endGameOver is the second half: it drops the flag, clears
 * the text and opens the next menu. The flag gameOverActive spans the time between the two, and
 * IsGameOver reports it.
 */
#include "puzzle/GameOverManager.h"

#include "economy/CurrencyManager.h"
#include "economy/EffectsManager.h"
#include "economy/FloatingTextManager.h"
#include "engine/Store.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameTextColors.h"
#include "puzzle/HighScoreManager.h"
#include "shell/MenuManager.h"
#include "themes/AudioManager.h"
#include "ui/CameraManager.h"

#include <algorithm>

namespace puzzle {

void GameOverManager::Awake() {
    instance = this;
}

void GameOverManager::OnDestroy() {
    // A newer manager may have registered itself already, and its pointer must survive the end of
    // this one.
    if (instance == this) instance = nullptr;
}

bool GameOverManager::IsGameOver() {
    return instance && instance->gameOverActive;
}

void GameOverManager::DoGameOver(const FinishedGame& game) {
    // Awake must have run before: instance is used here without the null check that IsGameOver
    // makes.
    GameOverManager& self = *instance;
    const int score = game.score, speed = game.speed, clears = game.clears;
    self.gameOverActive = true;
    BlockPairManager::DoGameOver();
    BlockControlManager::HideControlButtons();
    self.gameDuration = game.seconds;
    self.gameOverScore = score;
    self.gameOverSpeed = speed;
    // Read once, so the multipliers set below and the copy kept in boosts come from the same
    // values.
    self.boosts = ReadBoostFractions();
    economy::CurrencyManager::UpdateMultipliers(self.boosts.air, self.boosts.fire, self.boosts.water,
                                                self.boosts.earth);
    self.gameOverClears = clears;
    // SubmitScores raises the stored bests itself; the maxima below give the same numbers when
    // there is no such manager.
    if (HighScoreManager::instance) HighScoreManager::SubmitScores(game);

    // A game equal to the best shows as a best: the bests compared with already count this game.
    const int bestScore = std::max(engine::Store::GetInt("high_score"), score);
    const int bestSpeed = std::max(engine::Store::GetInt("high_speed"), speed);
    self.resultsText = ResultsText(score, speed, bestScore, bestSpeed, HighlightColorString());
    GameManager::SetScoreText(self.resultsText);
    engine::Store::SetInt("high_score", bestScore);
    engine::Store::SetInt("high_speed", bestSpeed);

    themes::AudioManager::SetGameOver(true);
    economy::EffectsManager::StopEffects();
    ui::CameraManager::FadeInScreen(kCoverFadeTime);
    economy::FloatingTextManager::SpawnFloatingMenuTextWithin("Complete!", kCompleteTextSize, {2.5f, 6},
                                                              kCompleteTextWidth);
    self.StartRoutine(self.handOverToConversion(score, speed));
}

// Score and speed are taken by value because the routine resumes after DoGameOver has returned.
engine::Routine GameOverManager::handOverToConversion(int score, int speed) {
    co_await engine::WaitSeconds{kConversionDelay};
    economy::CurrencyManager::ShowElementConversion(score, speed);
}

void GameOverManager::endGameOver() {
    // Cleared once the results are left, so the ledger's single-amount setters work between games.
    if (instance) instance->gameOverActive = false;
    GameManager::ClearScoreText();
    economy::CurrencyManager::SlideOutCoinAmount();
    shell::MenuManager::ShowMenu(AfterResultsMenu());
}

std::string_view GameOverManager::AfterResultsMenu() {
    // The garden, or the start menu while the garden is not in the game.
    return shell::MenuManager::HasScreen("FLOWER") ? "FLOWER" : "START";
}

} // namespace puzzle
