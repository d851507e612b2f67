/*
 * Connects the tutorial script in flow_ to the running game: what the script asks for becomes
 * calls on texts, buttons, the camera, the blocks and the session, and its questions are answered
 * from the session's state. Update steps flow_ every frame. The static entry points reach the
 * manager through `instance` and do nothing, or answer false, while there is none. StartTutorial
 * creates the text and the skip button that Finish later takes down before a normal game begins.
 */
#include "puzzle/TutorialManager.h"

#include "economy/CurrencyManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "puzzle/AccessibilityOptions.h"
#include "puzzle/Block.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameMenu.h"
#include "rules/Scoring.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/TextManager.h"

namespace puzzle {

namespace {
constexpr int kPatternBlocks = 24;
constexpr Element kPatternElements[] = {Element::Earth, Element::Fire, Element::Air, Element::Water};
} // namespace

TutorialManager::TutorialManager() = default;
TutorialManager::~TutorialManager() = default;

void TutorialManager::Awake() {
    instance = this;
}

void TutorialManager::OnDestroy() {
    // Cleared only if it still points here, so destroying an older manager does not unregister one
    // that has since taken its place.
    if (instance == this) instance = nullptr;
}

void TutorialManager::Update() {
    flow_.Step(engine::Time::deltaTime());
}

void TutorialManager::Initialize() {
    if (instance) instance->flow_.Initialize();
}

void TutorialManager::StartTutorial() {
    if (!instance) return;
    TutorialManager& self = *instance;
    self.tutorialText_ =
        ui::TextManager::CreateText("tutorialText", {0, 50}, {160, 375}, engine::TextAlignment::LowerLeft,
                                    "LC", puzzle::AccessibilityOptions::ScaledTextSize(30), false);
    if (self.tutorialText_) self.tutorialText_->SetText("");
    // The callback captures nothing and goes through `instance`, so a press after the manager is
    // gone has no effect.
    self.skipButton_ = ui::ButtonManager::CreateButton("tutorialSkip", "SKIP", -25, -25, 125, 80, "DEFAULT",
                                                       24, "UR", true, [] { finishTutorial(); });
    ui::CameraManager::SetScreen("EFFECTS");
    // The script reveals the touch controls one group at a time: built for the stored scheme,
    // hidden.
    if (BlockControlManager::instance) {
        BlockControlManager::InitializeControlButtons();
        BlockControlManager::HideControlButtons();
    }
    // Started last, when the text, the skip button and the hidden controls are in place: SetText
    // drops its words while tutorialText_ is null.
    self.flow_.Start();
}

bool TutorialManager::TutorialActive() {
    return instance && instance->flow_.Active();
}

void TutorialManager::RecordBlockDestroy() {
    if (instance) instance->flow_.RecordBlockDestroy();
}

void TutorialManager::finishTutorial() {
    if (instance) instance->flow_.Finish();
}

void TutorialManager::SetText(const std::string& text) {
    if (tutorialText_) tutorialText_->SetText(text);
}

void TutorialManager::SetTextAlpha(float alpha) {
    if (tutorialText_) tutorialText_->color = engine::Color(1, 1, 1, alpha);
}

void TutorialManager::MoveTextTo(float anchoredY) {
    if (tutorialText_) tutorialText_->rect()->anchoredPosition.y = anchoredY;
}

void TutorialManager::FadeCoverIn() {
    ui::CameraManager::FadeInScreen();
}

void TutorialManager::FadeCoverOut() {
    ui::CameraManager::FadeOutScreen();
}

void TutorialManager::SpawnVoidPattern() {
    // Rows of earth, fire, air, water repeating across six columns: no 2x2 square of one element.
    for (int k = 0; k < kPatternBlocks; ++k) {
        // Six columns against four elements shift each row by two: column 0 receives k = 0, 6, 12
        // and 18, which are earth, air, earth, air. The 24 blocks make four full rows.
        Block* block = BlockPairManager::SpawnBlock(kPatternElements[k % 4], k % 6);
        // A spawned block is not yet in the column's books; a failed spawn is skipped and the
        // pattern goes on without it.
        if (block) GameManager::AddBlockToColumn(*block);
    }
}

void TutorialManager::SpawnStartPair() {
    BlockPairManager::InitializePreviewBlocks();
    BlockPairManager::InitializeBlockPair();
}

void TutorialManager::ShowControls(const std::string& group) {
    if (BlockControlManager::instance) BlockControlManager::ShowControlButtons(group);
}

void TutorialManager::HideControls(const std::string& group) {
    if (BlockControlManager::instance) BlockControlManager::HideControlButtons(group);
}

void TutorialManager::SetPulseAlpha(const std::string& area, float alpha) {
    if (!BlockControlManager::instance) return;
    // Any area other than "SOFT_DROP" pulses the hard drop control.
    engine::SpriteRenderer* renderer =
        BlockControlManager::GetDropRenderer(area == "SOFT_DROP" ? "SOFT" : "HARD");
    if (renderer) renderer->color = engine::Color(1, 1, 1, alpha);
}

void TutorialManager::ClearAll() {
    GameManager::ClearBlocks();
}

void TutorialManager::PushDiamond() {
    PairFlow& pairs = GameManager::Session().Pairs();
    // Both ids are copied before either block is pooled, so removing the first cannot change which
    // block is taken as the second. The pair in play is then replaced by a new one; choosing a
    // diamond is not done here but by QueueDiamond.
    const BlockId left = pairs.LeftBlock, right = pairs.RightBlock;
    BlockPairManager::DestroyAndPool(BlockPairManager::BlockObject(left));
    BlockPairManager::DestroyAndPool(BlockPairManager::BlockObject(right));
    BlockPairManager::InitializeBlockPair();
}

void TutorialManager::SetGamePaused(bool paused) {
    GameManager::Session().SetPaused(paused);
}

void TutorialManager::SpawnCoins() {
    for (const char* reason : {"SCORE", "SCORE", "SPEED", "SPEED"})
        economy::CurrencyManager::SpawnCoinBy(reason);
}

void TutorialManager::SpawnGem() {
    economy::CurrencyManager::SpawnGem();
}

// True once no block of the pair is still falling above y. With y = 8, blocks at 9.5 and 8.5 give
// false, and both at 8 give true. A missing, unused or landed block counts as having arrived, so a
// wait on this height cannot hang when the pair lands early or is gone.
bool TutorialManager::PairReachedHeight(float y) {
    const GameSession& session = GameManager::Session();
    for (BlockId id : {session.Pairs().LeftBlock, session.Pairs().RightBlock}) {
        if (id == kNoBlock) continue;
        const WellBlock& block = session.Pool()[id];
        if (block.inUse && block.isFalling && block.y > y) return false;
    }
    return true;
}

void TutorialManager::HoldPair() {
    // Only the fall is stopped; the session is not paused, so this differs from SetGamePaused.
    GameManager::Session().Pairs().fallSpeed = 0;
}

void TutorialManager::ReleasePair() {
    // The rate is worked out anew from the game's current speed, not restored from a saved value,
    // so HoldPair has nothing to remember and repeated holds do no harm.
    GameManager::Session().Pairs().fallSpeed = PairFallRate(GameManager::speed());
}

int TutorialManager::PairsLanded() {
    return GameManager::Progress().numBlocksDropped;
}

float TutorialManager::FirstPairBlockX() {
    const GameSession& session = GameManager::Session();
    const BlockId left = session.Pairs().LeftBlock;
    // Without a left block the answer is 0, which avoids indexing the pool with kNoBlock.
    return left == kNoBlock ? 0 : session.Pool()[left].x;
}

int TutorialManager::PairOrientation() {
    return GameManager::Session().Control().GetOrientation();
}

int TutorialManager::MaxBlockHeight() {
    return GameManager::GetMaxBlockHeight();
}

void TutorialManager::ClearForTutorial() {
    GameManager::ClearForTutorial();
    // The score text is refreshed right after the clear so that it shows the state the clear
    // leaves behind.
    GameManager::UpdateScoreText();
}

void TutorialManager::QueueDiamond() {
    BlockPairManager::QueueDiamond();
}

bool TutorialManager::Tapped() {
    if (engine::Input::GetMouseButton(0)) return true;
    // A finger counts only in the frame it goes down; one still resting on the screen from an
    // earlier frame does not answer the next prompt.
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.phase == engine::TouchPhase::Began) return true;
    return false;
}

std::string TutorialManager::ControlScheme() {
    // Read from the store on each call, so a scheme changed during the tutorial is seen at the
    // next question.
    return engine::Store::GetString("mobile_control");
}

double TutorialManager::Now() {
    return engine::Time::time();
}

void TutorialManager::Log(const std::string& line) {
    engine::Log(line);
}

void TutorialManager::Finish() {
    ui::CameraManager::FadeOutScreen();
    // The skip button can end the script while it holds the game paused, so the pause is lifted
    // here whatever the step; the new game would otherwise inherit it.
    GameManager::Session().SetPaused(false);
    engine::Store::SetInt("high_score", 1);
    // Both members take what the pool call returns, so they do not go on pointing at objects that
    // were handed back.
    tutorialText_ = ui::TextManager::DestroyAndPool(tutorialText_);
    skipButton_ = ui::ButtonManager::DestroyAndPool(skipButton_);
    // The normal game starts with fresh counters, not the tutorial's.
    GameMenu::Hide();
    GameManager::StartNewGame();
    GameMenu::Show();
}

} // namespace puzzle
