#include "menus/AchievementsMenu.h"
#include "menus/CreditsMenu.h"
#include "menus/OptionsMenu.h"
#include "menus/ProfileMenu.h"
#include "menus/StartMenu.h"
#include "menus/TitleScreen.h"
#include "shell/GameParts.h"

namespace menus {
namespace {

using shell::Attach;
using shell::Stage;

// The title screen in the start-up sequence, and the menus around the game.
const shell::GameParts::Registration registration{
    {
        {Stage::Manager, "TitleScreen", Attach<TitleScreen>},
        {Stage::Initialize, "TitleScreen", [](engine::GameObject*) { TitleScreen::Initialize(); }},
        {Stage::Screen, "StartMenu", Attach<StartMenu>},
        {Stage::Screen, "ProfileMenu", Attach<ProfileMenu>},
        {Stage::Screen, "OptionsMenu", Attach<OptionsMenu>},
        {Stage::Screen, "CreditsMenu", Attach<CreditsMenu>},
        {Stage::Screen, "AchievementsMenu", Attach<AchievementsMenu>},
    },
    {
        {"START", StartMenu::Show, StartMenu::Hide, StartMenu::RefreshGarden},
        {"PROFILE", ProfileMenu::Show, ProfileMenu::Hide},
        {"ACHIEVEMENTS", AchievementsMenu::Show, AchievementsMenu::Hide},
        {"CREDITS", CreditsMenu::Show, CreditsMenu::Hide},
        {"OPTIONS", OptionsMenu::Show, OptionsMenu::Hide},
    }};

} // namespace
} // namespace menus
