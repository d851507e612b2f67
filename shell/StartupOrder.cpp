/*
 * Fixes the order of the game's parts for each stage of start-up and for logging out. The lists
 * hold names, which GameParts::Run receives together with a stage; subsystems register their parts
 * under the same stages and names, so this code needs none of their headers. MainManager::Awake
 * attaches the core managers, creates the event system, attaches the other managers and then
 * initialises them. The screens join during that last step, when the MenuManager entry leads to
 * AttachScreens.
 */
#include "shell/StartupOrder.h"

#include "engine/PointerEvents.h"
#include "engine/Scene.h"
#include "shell/GameParts.h"

#include <array>
#include <string_view>

namespace shell {
namespace {

// The names are those given at registration: "PanelSize", for instance, is the part that lets the
// toolkit read MainManager::PanelSize.
constexpr std::array<std::string_view, 4> kToolkitHooks{"PanelSize", "ClickSound", "FlashedTexts",
                                                        "GameKeys"};

// Kept apart from the other managers because these are attached before the server address is
// chosen and the event system exists.
constexpr std::array<std::string_view, 2> kCoreManagers{"AudioManager", "CameraManager"};

// The size is written out, so it must change with the list: too small a number does not compile,
// and too large a one pads the end with empty names.
constexpr std::array<std::string_view, 22> kManagers{
    "ElementTrailManager", "GameManager", "TitleScreen", "HighScoreManager", "BlockPairManager",
    "BlockControlManager", "PreferenceManager", "ControlsManager", "GameOverManager", "CurrencyManager",
    "StoreManager", "AssetManager", "AccountMenu", "MenuManager", "LoginManager", "DestroyBlockManager",
    "GardenManager", "TutorialManager", "UnlockManager",
    // Menus by keyboard and gamepad; the layout following the screen's size.
    "MenuFocus", "ScreenFollower", "WindowMode"};

// The widget registries first: everything after builds widgets. The server's manager comes after
// the server address is chosen.
constexpr std::array<std::string_view, 18> kInitialization{
    "TextManager",        "ImageManager",
    "ButtonManager",      "SliderManager",
    "DrawerManager",      "MeterManager",
    "ScrollPanelManager", "GameManager",
    "TitleScreen",        "FloatingTextManager",
    "PreferenceManager",  "CurrencyManager",
    "MenuManager",        "LoginManager.tryUserPreload",
    "ServerManager",      "DestroyBlockManager",
    "BlockPairManager",   "BlockControlManager"};

// Attached to the router's object (the root's) when the router initialises.
constexpr std::array<std::string_view, 30> kScreens{"SwipeMarkerManager",
                                                    "StartMenu",
                                                    "GameMenu",
                                                    "StoreMenu",
                                                    "ProfileMenu",
                                                    "ControlsMenu",
                                                    "AudioMenu",
                                                    "AdvancedControlsMenu",
                                                    "PauseMenu",
                                                    "BoostMenu",
                                                    "OptionsMenu",
                                                    "DifficultyMenu",
                                                    "CreditsMenu",
                                                    "AchievementsMenu",
                                                    "LeaderboardMenu",
                                                    "ForgotPasswordMenu",
                                                    "LogOutMenu",
                                                    "LoginMenu",
                                                    "FriendsMenu",
                                                    "PlantSeedMenu",
                                                    "BeeMenu",
                                                    "FlowerMenu",
                                                    "FlowerDetailMenu",
                                                    "FlowerVoidMenu",
                                                    "FlowerWindMenu",
                                                    "FlowerFireMenu",
                                                    "FlowerWaterMenu",
                                                    "FlowerEarthMenu",
                                                    "FlowerHarvestMenu",
                                                    "FlowerGrowMenu"};

// What forgets the player who logged out.
constexpr std::array<std::string_view, 1> kLoggedOut{"StoreManager"};

} // namespace

// The returned span points at constants that live as long as the program, so a caller may keep it.
std::span<const std::string_view> StartupOrder(Stage stage) {
    switch (stage) {
    case Stage::ToolkitHooks:
        return kToolkitHooks;
    case Stage::CoreManager:
        return kCoreManagers;
    case Stage::Manager:
        return kManagers;
    case Stage::Initialize:
        return kInitialization;
    case Stage::Screen:
        return kScreens;
    case Stage::LoggedOut:
        return kLoggedOut;
    }
    // Reached only by a value that matches no case above, which gets an empty list. Without a
    // default label, compilers can warn when a new stage lacks its case.
    return {};
}

// The root is handed to the parts, and entries such as Attach<ui::CameraManager> use it as the
// object to attach to.
void AttachCoreManagers(engine::GameObject& root) {
    GameParts::Run(Stage::CoreManager, kCoreManagers, &root);
}

void AttachManagers(engine::GameObject& root) {
    GameParts::Run(Stage::Manager, kManagers, &root);
}

// Needs AttachManagers to have run: the MenuManager entry dereferences the instance that
// MenuManager::Awake sets.
void InitializeManagers(engine::GameObject& root) {
    GameParts::Run(Stage::Initialize, kInitialization, &root);
}

// Called from within InitializeManagers by way of MenuManager::Initialize, so entries listed after
// MenuManager there, such as ServerManager, have their turn once the screens are attached.
void AttachScreens(engine::GameObject& root) {
    GameParts::Run(Stage::Screen, kScreens, &root);
}

// Awake calls this before AttachManagers, and MainManager holds the returned pointer until its
// OnDestroy sets it to null.
engine::GameObject* CreateEventSystem() {
    engine::GameObject* eventSystem = engine::GameObject::Create("EventSystem");
    // The first dispatcher feeds every canvas; the canvas's own stays idle.
    eventSystem->AddComponent<engine::PointerDispatcher>();
    return eventSystem;
}

} // namespace shell
