/*
 * Builds the profile screen from pooled buttons and two drawers, and takes it down again. Show
 * makes the buttons, hangs them in the drawers and opens these. Hide closes the drawers and starts
 * a routine that pools the widgets once the slide is over. The widget pointers are static, while
 * the showing flag and the routine id belong to the instance, so Show and Hide do nothing without
 * one.
 */
#include "menus/ProfileMenu.h"

#include "economy/FloatingTextManager.h"
#include "shell/MenuManager.h"
#include "shell/UnlockManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"

namespace menus {

using shell::MenuManager;
using ui::ButtonManager;

void ProfileMenu::Awake() {
    instance = this;
}

void ProfileMenu::OnDestroy() {
    // If a newer instance has already woken, the static pointers are its own and must outlive this
    // one.
    if (instance != this) return;
    instance = nullptr;
    backButton = highScoresButton = leaderboardButton = achievementsButton = logOutButton = nullptr;
    leftDrawer = rightDrawer = nullptr;
}

void ProfileMenu::Show() {
    if (!instance) return;
    ProfileMenu& self = *instance;
    // A hide still sliding holds the old widgets and would pool them later. Since the pointers are
    // shared, the late routine would take the widgets made below; it is stopped and its work done
    // now.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolWidgets();
    }
    self.showing_ = true;
    if (ui::CameraManager::CurrentCamera() != "FLOWER") ui::CameraManager::SetScreen("FLOWER");
    backButton = ButtonManager::CreateButton("profileMenuClose", "MAIN MENU", 25, -25, 200, 80, "BACK_BUTTON",
                                             24, "UL", true, clickBack);
    highScoresButton = ButtonManager::CreateMenuIcon("profileMenuHighScores", "SCORES", "trophy_icon",
                                                     "RIGHT", 3, true, clickHighScores);
    // Offered once the leaderboard screen is in the game.
    if (MenuManager::HasScreen("LEADERBOARD")) {
        leaderboardButton = ButtonManager::CreateMenuIcon("profileMenuLeaderboard", "LEADERBOARD",
                                                          "globe_icon", "RIGHT", 2, true, clickLeaderboard);
        // The badge only marks the lock. A press still reaches clickLeaderboard, which answers it
        // with a message.
        if (!shell::UnlockManager::IsUnlocked("LEADERBOARD"))
            ButtonManager::AddBadgeToButton("profileMenuLeaderboard", "lock_icon", -15, 0, 50, 50, "UL");
    }
    // The achievements screen had no way in; it sits under the scores it grows from.
    if (MenuManager::HasScreen("ACHIEVEMENTS"))
        achievementsButton = ButtonManager::CreateMenuIcon("profileMenuAchievements", "ACHIEVEMENTS",
                                                           "medal_icon", "RIGHT", 1, true, clickAchievements);
    logOutButton = ButtonManager::CreateMenuIcon("profileMenuLogOut", "LOG OUT", "logout_icon", "LEFT", 0,
                                                 true, clickLogOut);
    const engine::Color clear(0, 0, 0, 0);
    leftDrawer =
        ui::DrawerManager::CreateDrawer("profileMenuLeftDrawer", {0, 0}, 150, 620, clear, "LL", "HORIZONTAL");
    // The back button stands at the upper left, but as a child of this drawer it slides away with
    // it.
    leftDrawer->AddChild(backButton);
    leftDrawer->AddChild(logOutButton);
    leftDrawer->Open();
    rightDrawer = ui::DrawerManager::CreateDrawer("profileMenuRightDrawer", {0, 0}, 150, 620, clear, "LR",
                                                  "HORIZONTAL");
    rightDrawer->AddChild(highScoresButton);
    if (leaderboardButton) rightDrawer->AddChild(leaderboardButton);
    if (achievementsButton) rightDrawer->AddChild(achievementsButton);
    rightDrawer->Open();
}

void ProfileMenu::Hide() {
    if (!instance || !instance->showing_) return; // the router may hide it twice
    ProfileMenu& self = *instance;
    self.showing_ = false;
    if (leftDrawer) leftDrawer->Close();
    if (rightDrawer) rightDrawer->Close();
    // The id is kept so that a Show during the slide can stop the routine.
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

engine::Routine ProfileMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

void ProfileMenu::poolWidgets() {
    // The loop runs over the addresses of the pointers, so each one is replaced by what
    // DestroyAndPool returns and does not stay at a pooled button.
    for (engine::UiButton** button :
         {&backButton, &highScoresButton, &leaderboardButton, &achievementsButton, &logOutButton})
        *button = ButtonManager::DestroyAndPool(*button);
    leftDrawer = ui::DrawerManager::DestroyAndPool(leftDrawer);
    rightDrawer = ui::DrawerManager::DestroyAndPool(rightDrawer);
}

void ProfileMenu::clickHighScores() {
    MenuManager::ShowMenu("HIGH_SCORES_PROFILE");
}

void ProfileMenu::clickLeaderboard() {
    // The lock is read at the press, so an unlock after Show counts without rebuilding the screen.
    if (shell::UnlockManager::IsUnlocked("LEADERBOARD"))
        MenuManager::ShowMenu("LEADERBOARD");
    else
        economy::FloatingTextManager::SpawnMenuMessage("Register Account to Unlock");
}

void ProfileMenu::clickLogOut() {
    MenuManager::ShowMenu("LOGOUT");
}

void ProfileMenu::clickAchievements() {
    MenuManager::ShowMenu("ACHIEVEMENTS");
}

void ProfileMenu::clickBack() {
    MenuManager::ShowMenu("START");
}

} // namespace menus
