#include "shell/MenuManager.h"

#include "garden/BeeMenu.h"
#include "garden/ElementCareMenu.h"
#include "garden/FlowerDetailMenu.h"
#include "garden/FlowerGrowMenu.h"
#include "garden/FlowerHarvestMenu.h"
#include "garden/FlowerMenu.h"
#include "garden/PlantSeedMenu.h"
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
