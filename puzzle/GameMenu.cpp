/*
 * Shows the element counters over the well and starts a game when none is running. Show runs a
 * routine that waits, has GameManager start the game and then shows the counters; Hide stops that
 * routine if it is still waiting. Changes of the screen's shape arrive through the listener that
 * Awake adds and OnDestroy removes.
 */
#include "puzzle/GameMenu.h"

#include "puzzle/BlockControlManager.h"
#include "puzzle/GameManager.h"
#include "shell/MainManager.h"
#include "ui/CameraManager.h"
#include "ui/ScreenFollower.h"

namespace puzzle {

void GameMenu::Awake() {
    instance = this;
    ui::ScreenFollower::AddListener(&GameMenu::FollowScreen);
}

void GameMenu::OnDestroy() {
    ui::ScreenFollower::RemoveListener(&GameMenu::FollowScreen);
    if (instance == this) instance = nullptr;
}

void GameMenu::FollowScreen() {
    // The controls live beside the well in every screen, shown or not; the counters only here.
    BlockControlManager::FollowScreen();
    if (!instance) return;
    instance->counters_.FollowScreen();
    if (GameManager::instance) GameManager::PlaceScoreText();
}

void GameMenu::Show() {
    if (!instance) return;
    GameMenu& self = *instance;
    // Showing the screen again before the delay is over starts one game, not two.
    if (self.showing_.IsRunning()) self.StopRoutine(self.showing_);
    self.showing_ = self.StartRoutine(self.showRoutine());
}

engine::Routine GameMenu::showRoutine() {
    // A game in progress, as after a pause, skips the delay and the start and goes straight to its
    // counters.
    if (GameManager::IsGameOver()) {
        co_await engine::WaitSeconds{kStartDelay};
        GameManager::StartNewGame();
        ui::CameraManager::FadeOutScreen(kScreenFadeTime);
    }
    // Comes after StartNewGame, so that the counters are filled from the new game and not from the
    // last one.
    counters_.Show();
}

void GameMenu::Hide() {
    if (!instance) return;
    GameMenu& self = *instance;
    // Leaving during the delay cancels the start; otherwise a game would begin behind another
    // screen.
    if (self.showing_.IsRunning()) self.StopRoutine(self.showing_);
    GameManager::ClearScoreText();
    self.counters_.Hide();
}

void GameMenu::UpdateElementCountText() {
    if (instance) instance->counters_.UpdateElementCountText();
}

void GameMenu::UpdateElementCountTextWithOffsets(int earthOffset, int waterOffset, int fireOffset,
                                                 int airOffset, int voidOffset) {
    if (instance)
        instance->counters_.UpdateElementCountTextWithOffsets(earthOffset, waterOffset, fireOffset, airOffset,
                                                              voidOffset);
}

engine::Vec2 GameMenu::GetElementCounterPosition(std::string_view elementName) {
    return ElementCounters::GetElementCounterPosition(elementName, shell::MainManager::ScreenRatio);
}

engine::Vec3 GameMenu::GetElementCounterWorldPosition(std::string_view elementName) {
    return ElementCounters::GetElementCounterWorldPosition(elementName, shell::MainManager::ScreenRatio);
}

} // namespace puzzle
