#pragma once
#include "engine/Behaviour.h"
#include "puzzle/EngineRandom.h"
#include "rules/GameSession.h"

#include <memory>
#include <string>
#include <string_view>

namespace puzzle {

class Block;

// Owns the block well and the game in progress: starts, pauses, resumes and quits games, turns
// drops into speed and awards into score, and decides after each drop whether the game is over.
// The state lives in the instance on the root object; the static operations reach it there.
class GameManager : public engine::Behaviour {
public:
    static inline GameManager* instance = nullptr;
    static constexpr int towerWidth = kTowerWidth;
    static constexpr int towerHeight = kTowerHeight;
    // The text that shows the score and speed during a game and the results after it.
    static constexpr std::string_view kScoreTextKey = "scoreText";
    static constexpr int kScoreTextSize = 36;
    // Upright, the score shares the band over the well with the counters.
    static constexpr int kUprightScoreTextSize = 24;
    // Larger, its two lines would run into the element counters under them.
    static constexpr int kLargestScoreTextSize = 40;

    GameManager();
    ~GameManager() override;
    void Awake() override;
    void OnDestroy() override;
    // One logic frame of the game: the pair flow, the keyboard pass, the fall and the clearing.
    void Update() override;

    // Session control
    // The score text's place and size for the screen's shape (a game's start, a resize).
    static void PlaceScoreText();
    static void Initialize();
    static void StartNewGameFromMenu();
    static void StartTutorial();
    static void UnpauseAndStartNewGame();
    static void StartNewGame();
    static void QuitActiveGame();
    static void DoPause();
    static bool IsGameOver();
    // `remember`: also kept in the local store, for the next offline start.
    static void SetDifficulty(int d, bool remember = true);
    static bool IsFirstGame();

    // Well
    static void AddBlockToColumn(Block& block);
    static int GetMaxBlockHeight();
    static void ClearBlocks();
    static void ClearBlockWell();
    static void ClearForTutorial();
    static void AddPreviewBlocks();

    // Scoring and progress
    static void BlockDropped();
    static void CheckForDestroyBlocks(int scoreMultiplier);
    static void AddPoints(int amount, AwardType type, Vec2 position);
    static void AddBlocksDestroyed(int amount, Element type, int scoreMultiplier);
    static void UpdateDestroyPosition(Element type, Vec2 destroyPosition);
    static void BlocksDestroyed();
    static void AddClear();
    static void CheckForGameOver();
    static void UpdateScoreText();
    static void ClearScoreText();
    // Replaces the score display, as the results of a finished game do.
    static void SetScoreText(std::string_view text);

    // The game's numbers, for the screens that show them.
    static int score() { return Progress().score; }
    static int speed() { return Progress().speed; }
    static int clears() { return Progress().clears; }
    static int difficulty() { return Progress().difficulty; }
    static bool IsPaused() { return Session().IsPaused(); }
    static const std::string& ScoreTextContent() { return instance->scoreText_; }

    static GameSession& Session() { return *instance->session_; }
    static GameProgress& Progress() { return instance->session_->Progress(); }

    // Set by the tutorial's start: the next game start runs it instead of a normal game.
    bool doTutorial = false;

private:
    class SessionEvents;
    void refreshScoreText();
    void showScoreText();
    void recordGame();

    // The tutorial draws from the engine's source; a game from a seed of its own, which its replay keeps.
    EngineRandom random_;
    SeededRandom gameRandom_{0};
    std::unique_ptr<SessionEvents> events_;
    std::unique_ptr<GameSession> session_;
    std::string scoreText_;
};

} // namespace puzzle
