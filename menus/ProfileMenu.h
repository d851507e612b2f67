#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "ui/Drawer.h"

namespace menus {

// The profile screen ("PROFILE"): the player's scores, the leaderboard (for accounts) and logging
// out, in two side drawers over the garden.
class ProfileMenu : public engine::Behaviour {
public:
    static inline ProfileMenu* instance = nullptr;

    static inline engine::UiButton* backButton = nullptr;
    static inline engine::UiButton* highScoresButton = nullptr;
    static inline engine::UiButton* leaderboardButton = nullptr;
    static inline engine::UiButton* achievementsButton = nullptr;
    static inline engine::UiButton* logOutButton = nullptr;
    static inline ui::Drawer* leftDrawer = nullptr;
    static inline ui::Drawer* rightDrawer = nullptr;

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();

    static void clickHighScores();
    static void clickLeaderboard();
    static void clickLogOut();
    static void clickAchievements();
    static void clickBack();

private:
    engine::Routine poolAfterSlide();
    void poolWidgets();

    engine::RoutineId hiding_;
    bool showing_ = false;
};

} // namespace menus
