/*
 * Ties menu keys to the static functions that show and hide each screen, in one constant table.
 * The router compares a requested key with the rows from the top and calls the function pointers
 * of the first match, so this is where a key meets the subsystem that draws its screen. Several
 * keys may lead to one screen class, differing just in the argument their show operation passes.
 * The table holds no state: which key is current is kept by the router.
 */
#include "shell/MenuManager.h"

#include "economy/BoostMenu.h"
#include "garden/BeeMenu.h"
#include "garden/ElementCareMenu.h"
#include "garden/FlowerDetailMenu.h"
#include "garden/FlowerGrowMenu.h"
#include "garden/FlowerHarvestMenu.h"
#include "garden/FlowerMenu.h"
#include "garden/PlantSeedMenu.h"
#include "menus/AchievementsMenu.h"
#include "menus/CreditsMenu.h"
#include "menus/OptionsMenu.h"
#include "menus/ProfileMenu.h"
#include "menus/StartMenu.h"
#include "online/AccountMenu.h"
#include "online/ForgotPasswordMenu.h"
#include "online/FriendsMenu.h"
#include "online/LeaderboardMenu.h"
#include "online/LogOutMenu.h"
#include "online/LoginMenu.h"
#include "puzzle/AdvancedControlsMenu.h"
#include "puzzle/ControlsMenu.h"
#include "puzzle/DifficultyMenu.h"
#include "puzzle/GameMenu.h"
#include "puzzle/HighScoreManager.h"
#include "puzzle/PauseMenu.h"
#include "themes/AudioMenu.h"
#include "themes/StoreMenu.h"

namespace shell {

// One line per menu key, in the order the router tests them; a screen joins the game by naming
// its show and hide operations on its key's line.
std::span<const MenuRoute> MenuManager::Routes() {
    // The operations are plain function pointers without parameters, so a screen that takes an
    // argument is wrapped in a lambda that fixes it; the lambda must capture nothing, or it would
    // not convert to a pointer. Showing AUDIO_PAUSE, for example, calls AudioMenu::Show("PAUSE"),
    // while AUDIO passes "OPTIONS", and both are hidden by the same AudioMenu::Hide. Each key must
    // appear once, since the search stops at the first match and a later duplicate would never be
    // reached.
    static constexpr MenuRoute routes[] = {
        {"START", menus::StartMenu::Show, menus::StartMenu::Hide},
        {"BEE", garden::BeeMenu::Show, garden::BeeMenu::Hide},
        {"FLOWER", garden::FlowerMenu::Show, garden::FlowerMenu::Hide},
        {"FLOWER_DETAIL", garden::FlowerDetailMenu::Show, garden::FlowerDetailMenu::Hide},
        {"AIR", garden::FlowerWindMenu::Show, garden::FlowerWindMenu::Hide},
        {"FIRE", garden::FlowerFireMenu::Show, garden::FlowerFireMenu::Hide},
        {"WATER", garden::FlowerWaterMenu::Show, garden::FlowerWaterMenu::Hide},
        {"EARTH", garden::FlowerEarthMenu::Show, garden::FlowerEarthMenu::Hide},
        {"VOID", garden::FlowerVoidMenu::Show, garden::FlowerVoidMenu::Hide},
        {"HARVEST", garden::FlowerHarvestMenu::Show, garden::FlowerHarvestMenu::Hide},
        {"FLOWER_GROW", garden::FlowerGrowMenu::Show, garden::FlowerGrowMenu::Hide},
        {"PLANT_SEED", garden::PlantSeedMenu::Show, garden::PlantSeedMenu::Hide},
        {"STORE", themes::StoreMenu::Show, themes::StoreMenu::Hide},
        {"HIGH_SCORES_GAME", [] { puzzle::HighScoreManager::Show(true); }, puzzle::HighScoreManager::Hide},
        {"HIGH_SCORES_PROFILE", [] { puzzle::HighScoreManager::Show(false); },
         puzzle::HighScoreManager::Hide},
        {"PROFILE", menus::ProfileMenu::Show, menus::ProfileMenu::Hide},
        {"ACHIEVEMENTS", menus::AchievementsMenu::Show, menus::AchievementsMenu::Hide},
        {"LEADERBOARD", online::LeaderboardMenu::Show, online::LeaderboardMenu::Hide},
        {"BOOSTS", economy::BoostMenu::Show, economy::BoostMenu::Hide},
        {"FRIENDS", online::FriendsMenu::Show, online::FriendsMenu::Hide},
        {"DIFFICULTY", [] { puzzle::DifficultyMenu::Show(); }, puzzle::DifficultyMenu::Hide},
        {"DIFFICULTY_TUTORIAL", puzzle::DifficultyMenu::ShowTutorial, puzzle::DifficultyMenu::Hide},
        {"CREDITS", menus::CreditsMenu::Show, menus::CreditsMenu::Hide},
        {"CREATE_ACCOUNT", online::AccountMenu::Show, online::AccountMenu::Hide},
        {"FORGOT_PASSWORD", online::ForgotPasswordMenu::Show, online::ForgotPasswordMenu::Hide},
        {"LOGOUT", online::LogOutMenu::Show, online::LogOutMenu::Hide},
        {"LOGIN", online::LoginMenu::Show, online::LoginMenu::Hide},
        {"OPTIONS", menus::OptionsMenu::Show, menus::OptionsMenu::Hide},
        {"PAUSE", puzzle::PauseMenu::Show, puzzle::PauseMenu::Hide},
        {"CONTROLS", [] { puzzle::ControlsMenu::Show("OPTIONS"); }, puzzle::ControlsMenu::Hide},
        {"CONTROLS_TUTORIAL", [] { puzzle::ControlsMenu::Show("TUTORIAL"); }, puzzle::ControlsMenu::Hide},
        {"ADVANCED_CONTROLS", [] { puzzle::AdvancedControlsMenu::Show("OPTIONS"); },
         puzzle::AdvancedControlsMenu::Hide},
        {"AUDIO", [] { themes::AudioMenu::Show("OPTIONS"); }, themes::AudioMenu::Hide},
        {"CONTROLS_PAUSE", [] { puzzle::ControlsMenu::Show("PAUSE"); }, puzzle::ControlsMenu::Hide},
        {"ADVANCED_CONTROLS_PAUSE", [] { puzzle::AdvancedControlsMenu::Show("PAUSE"); },
         puzzle::AdvancedControlsMenu::Hide},
        {"AUDIO_PAUSE", [] { themes::AudioMenu::Show("PAUSE"); }, themes::AudioMenu::Hide},
        {"GAME", puzzle::GameMenu::Show, puzzle::GameMenu::Hide},
    };
    // The span refers to the table without copying it, and the router keeps both the span and
    // pointers into it during a call. The table must therefore stay static: a plain local array
    // would be gone once this function returned. The length comes from the array itself, so adding
    // a row needs no other change.
    return routes;
}

} // namespace shell
