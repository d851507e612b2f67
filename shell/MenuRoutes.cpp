#include "shell/MenuManager.h"

#include "garden/ElementCareMenu.h"
#include "garden/FlowerMenu.h"
#include "menus/StartMenu.h"
#include "online/LogOutMenu.h"
#include "online/LoginMenu.h"
#include "puzzle/GameMenu.h"
#include "puzzle/HighScoreManager.h"
#include "themes/AudioMenu.h"
#include "themes/PauseMenu.h"
#include "themes/StoreMenu.h"

namespace shell {

// One line per menu key, in the order the router tests them; a screen joins the game by naming
// its show and hide operations on its key's line.
std::span<const MenuRoute> MenuManager::Routes() {
    static constexpr MenuRoute routes[] = {
        {"START", menus::StartMenu::Show, menus::StartMenu::Hide},
        {"BEE"},
        {"FLOWER", garden::FlowerMenu::Show, garden::FlowerMenu::Hide},
        {"FLOWER_DETAIL"},
        {"AIR", garden::FlowerWindMenu::Show, garden::FlowerWindMenu::Hide},
        {"FIRE", garden::FlowerFireMenu::Show, garden::FlowerFireMenu::Hide},
        {"WATER", garden::FlowerWaterMenu::Show, garden::FlowerWaterMenu::Hide},
        {"EARTH", garden::FlowerEarthMenu::Show, garden::FlowerEarthMenu::Hide},
        {"VOID", garden::FlowerVoidMenu::Show, garden::FlowerVoidMenu::Hide},
        {"HARVEST"},
        {"FLOWER_GROW"},
        {"PLANT_SEED"},
        {"STORE", themes::StoreMenu::Show, themes::StoreMenu::Hide},
        {"HIGH_SCORES_GAME", [] { puzzle::HighScoreManager::Show(true); }, puzzle::HighScoreManager::Hide},
        {"HIGH_SCORES_PROFILE", [] { puzzle::HighScoreManager::Show(false); },
         puzzle::HighScoreManager::Hide},
        {"PROFILE"},
        {"ACHIEVEMENTS"},
        {"LEADERBOARD"},
        {"BOOSTS"},
        {"FRIENDS"},
        {"DIFFICULTY"},
        {"DIFFICULTY_TUTORIAL"},
        {"CREDITS"},
        {"CREATE_ACCOUNT"},
        {"FORGOT_PASSWORD"},
        {"LOGOUT", online::LogOutMenu::Show, online::LogOutMenu::Hide},
        {"LOGIN", online::LoginMenu::Show, online::LoginMenu::Hide},
        {"OPTIONS"},
        {"PAUSE", themes::PauseMenu::Show, themes::PauseMenu::Hide},
        {"CONTROLS"},
        {"CONTROLS_TUTORIAL"},
        {"ADVANCED_CONTROLS"},
        {"AUDIO", [] { themes::AudioMenu::Show("OPTIONS"); }, themes::AudioMenu::Hide},
        {"CONTROLS_PAUSE"},
        {"ADVANCED_CONTROLS_PAUSE"},
        {"AUDIO_PAUSE", [] { themes::AudioMenu::Show("PAUSE"); }, themes::AudioMenu::Hide},
        {"GAME", puzzle::GameMenu::Show, puzzle::GameMenu::Hide},
    };
    return routes;
}

} // namespace shell
