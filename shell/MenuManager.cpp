#include "shell/MenuManager.h"

#include "economy/BoostMenu.h"
#include "engine/RunnerHooks.h"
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
#include "online/ForgotPasswordMenu.h"
#include "online/FriendsMenu.h"
#include "online/LeaderboardMenu.h"
#include "online/LogOutMenu.h"
#include "online/LoginMenu.h"
#include "puzzle/AdvancedControlsMenu.h"
#include "puzzle/ControlsMenu.h"
#include "puzzle/DifficultyMenu.h"
#include "puzzle/GameMenu.h"
#include "puzzle/PauseMenu.h"
#include "puzzle/SwipeMarkerManager.h"
#include "themes/AudioMenu.h"
#include "themes/StoreMenu.h"

namespace shell {
namespace {
MenuRouter& router() {
    static MenuRouter instance{MenuManager::Routes()};
    return instance;
}
} // namespace

void MenuManager::Awake() {
    instance = this;
    router() = MenuRouter{Routes()};
    engine::RunnerHooks::Get().menu = [] { return GetCurrentMenu(); };
    engine::RunnerHooks::Get().showMenu = [](const std::string& key) { ShowMenu(key); };
}

void MenuManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    engine::RunnerHooks::Get().menu = nullptr;
    engine::RunnerHooks::Get().showMenu = nullptr;
}

void MenuManager::Initialize() {
    // Order: SwipeMarkerManager, StartMenu, GameMenu, StoreMenu, ProfileMenu, ControlsMenu,
    // AudioMenu, AdvancedControlsMenu, PauseMenu, OptionsMenu, DifficultyMenu, CreditsMenu,
    // AchievementsMenu, LeaderboardMenu, BoostMenu, PlantSeedMenu, ForgotPasswordMenu, LogOutMenu,
    // LoginMenu, FriendsMenu, BeeMenu, FlowerMenu, FlowerDetailMenu, FlowerVoidMenu, FlowerWindMenu,
    // FlowerFireMenu, FlowerWaterMenu, FlowerEarthMenu, FlowerHarvestMenu, FlowerGrowMenu; each is
    // attached to the router's object (the root's).
    engine::GameObject& root = instance->gameObject();
    root.AddComponent<puzzle::SwipeMarkerManager>();
    root.AddComponent<menus::StartMenu>();
    root.AddComponent<puzzle::GameMenu>();
    root.AddComponent<themes::StoreMenu>();
    root.AddComponent<menus::ProfileMenu>();
    root.AddComponent<puzzle::ControlsMenu>();
    root.AddComponent<themes::AudioMenu>();
    root.AddComponent<puzzle::AdvancedControlsMenu>();
    root.AddComponent<puzzle::PauseMenu>();
    root.AddComponent<economy::BoostMenu>();
    root.AddComponent<menus::OptionsMenu>();
    root.AddComponent<puzzle::DifficultyMenu>();
    root.AddComponent<menus::CreditsMenu>();
    root.AddComponent<menus::AchievementsMenu>();
    root.AddComponent<online::LeaderboardMenu>();
    root.AddComponent<online::ForgotPasswordMenu>();
    root.AddComponent<online::LogOutMenu>();
    root.AddComponent<online::LoginMenu>();
    root.AddComponent<online::FriendsMenu>();
    root.AddComponent<garden::PlantSeedMenu>();
    root.AddComponent<garden::BeeMenu>();
    root.AddComponent<garden::FlowerMenu>();
    root.AddComponent<garden::FlowerDetailMenu>();
    root.AddComponent<garden::FlowerVoidMenu>();
    root.AddComponent<garden::FlowerWindMenu>();
    root.AddComponent<garden::FlowerFireMenu>();
    root.AddComponent<garden::FlowerWaterMenu>();
    root.AddComponent<garden::FlowerEarthMenu>();
    root.AddComponent<garden::FlowerHarvestMenu>();
    root.AddComponent<garden::FlowerGrowMenu>();
}

void MenuManager::ShowMenu(std::string_view menuKey) {
    router().ShowMenu(menuKey);
}
void MenuManager::hideMenu(std::string_view menuKey) {
    router().HideMenu(menuKey);
}
void MenuManager::HideActiveMenu() {
    router().HideActiveMenu();
}
const std::string& MenuManager::GetCurrentMenu() {
    return router().CurrentMenu();
}
bool MenuManager::IsOnFlowerScreen() {
    return router().IsOnFlowerScreen();
}
bool MenuManager::HasScreen(std::string_view menuKey) {
    return router().HasScreen(menuKey);
}

} // namespace shell
