#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "puzzle/RecordQueue.h"
#include "rules/FinishedGame.h"
#include "ui/Drawer.h"

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace puzzle {

// Points or counts by key, in the order each key was first logged.
using OrderedTally = std::vector<std::pair<std::string, int>>;

// The record of the game in progress, finished games as hand-written JSON records kept in the
// local store until the server has them, their submission in batches, the player's best scores
// from the server's answers, and the high-score screen. The state lives in the instance on the
// root object; the static operations reach it there.
class HighScoreManager : public engine::Behaviour {
public:
    static inline HighScoreManager* instance = nullptr;
    static constexpr int levelSlots = 100;
    static constexpr std::string_view queueKey = "offline_high_score_data";

    void Awake() override;
    void OnDestroy() override;

    static void LogPoints(int amount, int speed, std::string_view type);
    static void LogCombo(int comboCount, bool isClear);
    // The game that ended: its bests are kept and, with an account, its record is queued and sent.
    static void SubmitScores(FinishedGame game);
    static void SubmitScores(int score, int speed, int clears, double seconds) {
        SubmitScores(GameOf(score, speed, clears, seconds));
    }
    // Sends the queued records of the signed-in player, in batches until none is left to try.
    static void SubmitQueuedRecords();
    static void SetHighScores(const engine::Json& userHighScore, const engine::Json& allHighScores,
                              const engine::Json& allHighSpeeds, const engine::Json& userHighScores,
                              const engine::Json& userHighSpeeds);
    static void ChangeHighlightColor(const std::string& colorString);

    // The screen, through the router's "HIGH_SCORES_GAME" and "HIGH_SCORES_PROFILE".
    static void Show(bool isEndOfGame);
    static void Hide();
    static void clickBack();
    static void clickBackToProfile();

    // The current game's log texts, as they go into the record.
    static std::string PointsLogText(const std::array<int, levelSlots>& pointsPerLevel,
                                     const OrderedTally& pointsLog, int endSpeed);
    static std::string ComboText(const std::array<int, 5>& destroyedWaterEarthAirFireVoid,
                                 const OrderedTally& comboLog);
    // The two lists of the screen.
    static std::string ScoresListText(const engine::Json& scores, int endScore, const std::string& highlight,
                                      int rank);
    static std::string SpeedsListText(const engine::Json& speeds, int endSpeed, const std::string& highlight,
                                      int rank);
    // The queued records (JSON objects joined by ","), one text each; anything between or around
    // whole objects is dropped.
    static std::vector<std::string> SplitRecords(std::string_view queue) { return RecordQueue::Split(queue); }

    // What the screen and the tests read.
    static int endScore() { return instance->endScore_; }
    static int endSpeed() { return instance->endSpeed_; }
    static const engine::Json& playerHighScores() { return instance->playerHighScores_; }
    static const engine::Json& playerHighSpeeds() { return instance->playerHighSpeeds_; }
    static const OrderedTally& pointsLog() { return instance->pointsLog_; }
    static const OrderedTally& comboLog() { return instance->comboLog_; }
    static std::string highScoreText();
    static std::string highSpeedText();
    static bool isShowing() { return instance && instance->highScoreText_; }

private:
    void submitStoredHighScores(FinishedGame game);
    void sendNextBatch();
    void submitScoresCallback(const RecordQueue::Batch& batch, const std::string& text,
                              const std::string& error);
    void readSubmissionAnswer(const engine::Json& answer);
    void dropSettled(const RecordQueue::Batch& batch, const std::vector<bool>& settled);
    void updateHighScoreText();
    engine::Routine poolAfterSlide();
    void poolDrawer();

    int endScore_ = 0, endSpeed_ = 1, endClears_ = 0, endTime_ = 0;
    std::array<int, levelSlots> pointsPerLevel_{};
    OrderedTally pointsLog_;
    OrderedTally comboLog_;
    engine::Json playerHighScores_ = engine::Json::Array();
    engine::Json playerHighSpeeds_ = engine::Json::Array();
    std::string menuHighlightColorString_ = "#FFF";
    engine::UiText* highScoreText_ = nullptr;
    engine::UiText* highSpeedText_ = nullptr;
    engine::UiButton* closeButton_ = nullptr;
    ui::Drawer* leftDrawer_ = nullptr;
    engine::RoutineId hiding_;
    // The submission under way: the records already tried in it, each at most once.
    bool draining_ = false;
    std::set<std::string> tried_;
};

} // namespace puzzle
