/*
 * Runs the game session held by the one instance and turns what it reports into texts, sounds,
 * records and currency. Update steps the session, and the session answers through SessionEvents,
 * which reads the progress back from its owner. The static operations reach their state through
 * `instance`, so Awake has to run before them. A new game comes in two stages: the menu calls
 * clear up and show "GAME", then StartNewGame begins the session and chooses between the tutorial
 * and a recorded game.
 */
#include "puzzle/GameManager.h"

#include "economy/CurrencyManager.h"
#include "economy/EffectsManager.h"
#include "economy/ElementTrailManager.h"
#include "economy/FloatingTextManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "garden/GardenManager.h"
#include "puzzle/AccessibilityOptions.h"
#include "puzzle/Block.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/ClearBurst.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/GameOverManager.h"
#include "puzzle/HighScoreManager.h"
#include "puzzle/PlayColors.h"
#include "puzzle/ScoreText.h"
#include "puzzle/TutorialManager.h"
#include "rules/Diagnostics.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "themes/AssetManager.h"
#include "themes/AudioManager.h"
#include "themes/Theme.h"
#include "ui/ScreenLayout.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <algorithm>

namespace puzzle {

// What the session reports, turned into the screen's texts and the other managers' calls.
class GameManager::SessionEvents final : public GameEvents {
public:
    explicit SessionEvents(GameManager& owner) : owner_(owner) {}
    void ScoreChanged() override {
        owner_.refreshScoreText();
        // The best of earlier games is kept at each game's end, so the store holds it all game.
        const int best = engine::Store::GetInt("high_score");
        // A stored best of 0 means there is nothing to beat, so a first game announces nothing.
        // Equalling the best is not enough: with 500 stored, a score of 500 stays quiet and 510
        // shows the text, once, because bestPassed_ then blocks it.
        if (!bestPassed_ && best > 0 && owner_.session_->Progress().score > best) {
            bestPassed_ = true;
            economy::FloatingTextManager::SpawnFloatingText(kNewBestText, kNewBestSize, {2.5f, 7});
            themes::AudioManager::PlayBlockSound("GEM");
        }
    }
    void SpeedRaised(int speed) override {
        ui::TextManager::FlashText("Speed Up!", 1);
        themes::AudioManager::SetGameSpeed(speed);
    }
    void AllClear() override { ui::TextManager::FlashText("All Clear", 1); }
    void BlockSound(std::string_view key) override { themes::AudioManager::PlayBlockSound(key); }
    void ReservedBlockSound(std::string_view key) override {
        themes::AudioManager::PlayReservedBlockSound(key);
    }
    void HardDropped() override { themes::AudioManager::RecordDrop(); }
    void GameStarted() override {
        // Rearms the announcement, or a best passed in one game would silence it in the next.
        bestPassed_ = false;
        themes::AudioManager::PlayAudio();
    }
    void GameOver(const FinishedGame& game) override {
        // Without a game-over manager there are no results to show, but the audio is still told
        // that the game ended.
        if (GameOverManager::instance) {
            GameOverManager::DoGameOver(game);
        } else {
            themes::AudioManager::SetGameOver(true);
        }
    }
    void PointsAwarded(int amount, AwardType type, Vec2 position) override {
        // The points are logged under the speed at the moment of the award, so the record can
        // split them by speed.
        if (HighScoreManager::instance)
            HighScoreManager::LogPoints(amount, owner_.session_->Progress().speed, AwardTypeName(type));
        ui::TextManager::SpawnFloatingPointsText(amount, {position.x, position.y});
    }
    void BlocksCredited(int amount, Element type, int multiplier, Vec2 position) override {
        economy::FloatingTextManager::SpawnFloatingElementText(amount, multiplier, ElementName(type),
                                                               {position.x, position.y});
    }
    void ComboLogged(int count, bool isClear) override {
        if (HighScoreManager::instance) HighScoreManager::LogCombo(count, isClear);
    }
    void ElementTrails(Element type, Vec2 from, Vec2 to, bool toCounter, int count, bool withSound) override;
    void ChainStep(int multiplier) override { economy::FloatingTextManager::ShowChainBanner(multiplier); }
    void SquareCleared(Element type, Vec2 corner) override {
        // Half a unit is added on both axes: a corner of (2, 3) puts the burst at (2.5, 3.5).
        ClearBurst::Spawn(PlayColor(ElementName(type)), {corner.x + 0.5f, corner.y + 0.5f});
    }
    void CoinEarned(CoinReason reason) override {
        economy::CurrencyManager::SpawnCoinBy(CoinReasonName(reason));
    }
    void GemEarned() override { economy::CurrencyManager::SpawnGem(); }
    void BlocksDestroyed() override {
        if (TutorialManager::TutorialActive()) TutorialManager::RecordBlockDestroy();
    }

private:
    static constexpr std::string_view kNewBestText = "New Best!";
    static constexpr int kNewBestSize = 40;
    GameManager& owner_;
    // The score has passed the best of earlier games in this game: its moment has been shown.
    bool bestPassed_ = false;
};

void GameManager::SessionEvents::ElementTrails(Element type, Vec2 from, Vec2 to, bool toCounter, int count,
                                               bool withSound) {
    // Each trail carries one unit for 0.5 s; a void clearance draws them into the void block,
    // which stands one unit above its cell.
    constexpr float kTrailTime = 0.5f;
    const engine::Vec3 start{from.x, from.y, 0};
    // For a counter, x holds the CounterTarget marker instead of a coordinate and `to` is not
    // used. Otherwise a block at (2, 3) gives the end (2, 4, 0).
    const engine::Vec3 end = toCounter ? engine::Vec3{economy::ElementTrailManager::CounterTarget, 0, 0}
                                       : engine::Vec3{to.x, to.y + 1, 0};
    for (int k = 0; k < count; ++k)
        economy::ElementTrailManager::SpawnElementTrail(ElementName(type), 1, start, end, kTrailTime,
                                                        withSound);
}

// SessionEvents only stores the reference to its owner, which matters because session_ does not
// exist yet at that point. The session is given random_ and *events_; both are declared before it,
// so they are built first and destroyed after it. Keep that order in the header.
GameManager::GameManager()
    : events_(std::make_unique<SessionEvents>(*this)),
      session_(std::make_unique<GameSession>(random_, *events_)) {
    // The rules' warnings belong in the game's log.
    rules::SetLogSink(&engine::Log);
}
// Defined here and not in the header, because the unique_ptr to SessionEvents needs the complete
// class to delete it.
GameManager::~GameManager() = default;

void GameManager::Awake() {
    instance = this;
}

void GameManager::OnDestroy() {
    // A newer manager may already have taken the place; it must not be unset by the old one going
    // away.
    if (instance == this) instance = nullptr;
}

void GameManager::Update() {
    session_->Step(engine::Time::deltaTime(), BlockControlManager::ReadControls());
}

void GameManager::PlaceScoreText() {
    static constexpr ui::Placement kScorePlacement{{"UL", {25, -25}, {600, 140}},
                                                   ui::Spot{"UL", {15, -10}, {250, 62}}};
    engine::UiText* score = ui::TextManager::GetText(kScoreTextKey);
    if (!score) return;
    const bool upright = ui::CurrentOrientation() == ui::Orientation::Portrait;
    ui::ApplyPlacement(*score->rect(), ui::Resolve(kScorePlacement.For(ui::CurrentOrientation())));
    // The cap comes after the accessibility scaling: a size scaled to 54 is drawn at 40, and one
    // scaled to 30 stays 30.
    score->fontSize = std::min(kLargestScoreTextSize, puzzle::AccessibilityOptions::ScaledTextSize(
                                                          upright ? kUprightScoreTextSize : kScoreTextSize));
}

// Creates the score text under the key by which PlaceScoreText and showScoreText look it up later.
// The size and place given here last until PlaceScoreText sets those for the screen's shape.
void GameManager::Initialize() {
    instance->session_->Well().Clear();
    instance->scoreText_.clear();
    ui::TextManager::CreateText(kScoreTextKey, {25, -25}, {600, 140}, engine::TextAlignment::UpperLeft, "UL",
                                kScoreTextSize, false);
}

// Prepares the screen but does not begin the session itself. GameMenu does that after its delay,
// by calling StartNewGame when it finds no game running.
void GameManager::StartNewGameFromMenu() {
    ClearBlockWell();
    themes::AssetManager::UpdateToSelectedTheme();
    themes::AudioManager::RestartAudio();
    ControlsManager::UpdateControls();
    shell::MenuManager::ShowMenu("GAME");
    themes::AudioManager::PlayBlockSound("START_GAME");
}

void GameManager::StartTutorial() {
    // Set before the menu is shown, since StartNewGame reads the flag and resets it.
    instance->doTutorial = true;
    StartNewGameFromMenu();
}

void GameManager::UnpauseAndStartNewGame() {
    ClearBlockWell();
    BlockPairManager::DoGameOver();
    themes::AudioManager::StopAudio();
    economy::EffectsManager::StopEffects();
    themes::AudioManager::RestartAudio();
    // Abandoned before the menu is shown: GameMenu asks IsGameOver first and calls StartNewGame
    // only if it holds.
    Session().Abandon();
    shell::MenuManager::ShowMenu("GAME");
    themes::AudioManager::PlayBlockSound("START_GAME");
}

void GameManager::StartNewGame() {
    GameSession& session = Session();
    session.BeginGame();
    // Puts the engine's source back, since the last game may have left gameRandom_ in the session.
    // A normal game replaces it again in recordGame; the tutorial keeps it.
    session.SetRandom(instance->random_);
    themes::Theme* theme = themes::AssetManager::CurrentTheme();
    // Must be set before recordGame, which copies it into the replay settings. Without a theme the
    // type is "STANDARD".
    Progress().gameType = theme ? theme->GameType() : "STANDARD";
    if (shell::MainManager::foregroundPanel) shell::MainManager::foregroundPanel->SetActive(false);
    themes::AudioManager::SetGameOver(false);
    economy::CurrencyManager::HideAllCurrency();
    ui::TextManager::SetTextToGameColor(kScoreTextKey);
    PlaceScoreText();
    economy::EffectsManager::StartGame();
    garden::GardenManager::HideGarden();
    UpdateScoreText();
    // The first game on a device is the tutorial (a game without its manager is a normal one).
    if ((!IsFirstGame() && !instance->doTutorial) || !TutorialManager::instance) {
        // The request for a tutorial lasts for one start, so both paths reset it. The seeded
        // source is in place before the pairs start, so that their draws come from the recorded
        // seed.
        instance->doTutorial = false;
        instance->recordGame();
        BlockPairManager::StartNewGame();
        return;
    }
    // This path skips recordGame, so the tutorial goes on drawing from random_.
    instance->doTutorial = false;
    TutorialManager::Initialize();
    TutorialManager::StartTutorial();
}

void GameManager::recordGame() {
    // Each game draws its elements from a seed of its own, so the draw replays from the seed alone
    // whatever else took random values meanwhile.
    rules::ReplaySettings settings;
    // Two draws fill the 32 bits, because a float carries only 24 bits of precision: the first
    // gives the upper 24 bits and the second the lower 8. Draws of 0.5 and 0.25 give 8388608 << 8
    // | 64 = 2147483712.
    settings.seed = static_cast<std::uint32_t>(engine::Random::Value() * 16777216.0f) << 8 |
                    static_cast<std::uint32_t>(engine::Random::Value() * 256.0f);
    settings.difficulty = Progress().difficulty;
    settings.gameType = Progress().gameType;
    // A frame time of zero would be useless in a replay, so 1/60 s stands in for it.
    settings.frameSeconds = engine::Time::deltaTime() > 0 ? engine::Time::deltaTime() : 1.0f / 60.0f;
    gameRandom_.Seed(settings.seed);
    session_->SetRandom(gameRandom_);
    session_->RecordReplay(settings);
}

void GameManager::QuitActiveGame() {
    if (IsGameOver()) return;
    BlockPairManager::DoGameOver();
    ClearBlockWell();
    themes::AudioManager::PlayMenuAudio();
    // The game may be quit from the pause screen, so the audio's pause is lifted as well.
    themes::AudioManager::SetPause(false);
    economy::EffectsManager::StopEffects();
    Session().Abandon();
    shell::MenuManager::ShowMenu("START");
}

void GameManager::DoPause() {
    GameSession& session = Session();
    // One call serves both directions; below, IsPaused already tells the new state.
    session.SetPaused(!session.IsPaused());
    themes::AudioManager::SetPause(session.IsPaused());
    if (session.IsPaused()) {
        shell::MenuManager::ShowMenu("PAUSE");
    } else {
        // GameMenu::Hide empties the score text, so it is written again on resuming.
        UpdateScoreText();
        shell::MenuManager::ShowMenu("GAME");
    }
}

bool GameManager::IsGameOver() {
    return Session().IsGameOver();
}
void GameManager::SetDifficulty(int d, bool remember) {
    // The store below takes the difficulty from the progress and not from `d`, so it keeps the
    // value the rules settled on.
    Progress().SetDifficulty(d);
    // kept on the device too: an offline start plays at the difficulty last chosen
    if (remember) engine::Store::SetInt("difficulty", Progress().difficulty);
}
bool GameManager::IsFirstGame() {
    // Judged by the best score alone: a device whose games all ended at 0 still counts as new,
    // while a best taken over from the server ends that state.
    return engine::Store::GetInt("high_score") == 0;
}

void GameManager::AddBlockToColumn(Block& block) {
    Session().Well().AddBlockToColumn(block.id());
}
int GameManager::GetMaxBlockHeight() {
    return Session().Well().MaxHeight();
}
void GameManager::ClearBlocks() {
    Session().Well().ClearBlocks();
}
void GameManager::ClearBlockWell() {
    Session().ClearBlockWell();
}

// Sets back the score, the speed and the count of dropped blocks, and leaves the other progress as
// it is. The plain assignments report no event, so they do not refresh the score text.
void GameManager::ClearForTutorial() {
    ClearBlocks();
    Progress().score = 0;
    Progress().speed = 1;
    Progress().numBlocksDropped = 0;
}

void GameManager::AddPreviewBlocks() {
    const Element elements[] = {Element::Earth, Element::Air, Element::Water, Element::Fire};
    // Earth is spawned with 1, Air with 2, Water with 3 and Fire with 4. A spawn that returns null
    // is skipped, as AddBlockToColumn needs a block.
    for (int k = 0; k < 4; ++k) {
        Block* block = BlockPairManager::SpawnBlock(elements[k], k + 1);
        if (block) AddBlockToColumn(*block);
    }
}

void GameManager::BlockDropped() {
    Progress().BlockDropped();
}
void GameManager::CheckForDestroyBlocks(int scoreMultiplier) {
    Session().CheckForDestroyBlocks(scoreMultiplier);
}
void GameManager::AddPoints(int amount, AwardType type, Vec2 position) {
    Progress().AddPoints(amount, type, position);
}

void GameManager::AddBlocksDestroyed(int amount, Element type, int scoreMultiplier) {
    Progress().AddBlocksDestroyed(amount, type, scoreMultiplier);
}

void GameManager::UpdateDestroyPosition(Element type, Vec2 destroyPosition) {
    Progress().UpdateDestroyPosition(type, destroyPosition);
}

void GameManager::BlocksDestroyed() {
    Progress().BlocksDestroyed();
}
void GameManager::AddClear() {
    Progress().AddClear();
}
void GameManager::CheckForGameOver() {
    Session().CheckForGameOver();
}

void GameManager::UpdateScoreText() {
    instance->refreshScoreText();
}

// Writes into scoreText_ first and then into the widget, so ScoreTextContent gives the same text
// even while no widget exists.
void GameManager::refreshScoreText() {
    WriteScoreText(scoreText_, session_->Progress().score, session_->Progress().speed);
    showScoreText();
}

// The replacement lasts until the next refreshScoreText, which a score change or UpdateScoreText
// brings about.
void GameManager::SetScoreText(std::string_view text) {
    instance->scoreText_.assign(text);
    instance->showScoreText();
}

void GameManager::ClearScoreText() {
    instance->scoreText_.clear();
    instance->showScoreText();
}

void GameManager::showScoreText() {
    if (engine::UiText* text = ui::TextManager::GetText(kScoreTextKey)) text->SetText(scoreText_);
}

} // namespace puzzle
