#include "puzzle/GameMenu.h"

#include "puzzle/GameManager.h"
#include "ui/CameraManager.h"

namespace puzzle {

void GameMenu::Awake() {
    instance = this;
}

void GameMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameMenu::Show() {
    if (!instance) return;
    GameMenu& self = *instance;
    // Showing the screen again before the delay is over starts one game, not two.
    if (self.showing_.IsRunning()) self.StopRoutine(self.showing_);
    self.showing_ = self.StartRoutine(self.showRoutine());
}

engine::Routine GameMenu::showRoutine() {
    if (GameManager::IsGameOver()) {
        co_await engine::WaitSeconds{kStartDelay};
        GameManager::StartNewGame();
        ui::CameraManager::FadeOutScreen(kScreenFadeTime);
    }
}

void GameMenu::Hide() {
    if (!instance) return;
    GameMenu& self = *instance;
    if (self.showing_.IsRunning()) self.StopRoutine(self.showing_);
    GameManager::ClearScoreText();
}

} // namespace puzzle
