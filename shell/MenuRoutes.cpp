#include "shell/MenuManager.h"

#include "puzzle/GameMenu.h"

namespace shell {

// One line per menu key, in the order the router tests them; a screen joins the game by naming
// its show and hide operations on its key's line.
std::span<const MenuRoute> MenuManager::Routes() {
    static constexpr MenuRoute routes[] = {
        {"START"},
        {"BEE"},
        {"FLOWER"},
        {"FLOWER_DETAIL"},
        {"AIR"},
        {"FIRE"},
        {"WATER"},
        {"EARTH"},
        {"VOID"},
        {"HARVEST"},
        {"FLOWER_GROW"},
        {"PLANT_SEED"},
        {"STORE"},
        {"HIGH_SCORES_GAME"},
        {"HIGH_SCORES_PROFILE"},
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
        {"LOGOUT"},
        {"LOGIN"},
        {"OPTIONS"},
        {"PAUSE"},
        {"CONTROLS"},
        {"CONTROLS_TUTORIAL"},
        {"ADVANCED_CONTROLS"},
        {"AUDIO"},
        {"CONTROLS_PAUSE"},
        {"ADVANCED_CONTROLS_PAUSE"},
        {"AUDIO_PAUSE"},
        {"GAME", puzzle::GameMenu::Show, puzzle::GameMenu::Hide},
    };
    return routes;
}

} // namespace shell
