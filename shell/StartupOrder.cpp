#include "shell/StartupOrder.h"

#include "economy/CurrencyManager.h"
#include "economy/ElementTrailManager.h"
#include "economy/FloatingTextManager.h"
#include "engine/PointerEvents.h"
#include "engine/Scene.h"
#include "garden/GardenManager.h"
#include "menus/TitleScreen.h"
#include "online/AccountMenu.h"
#include "online/LoginManager.h"
#include "online/PreferenceManager.h"
#include "online/ServerManager.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/DestroyBlockManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameOverManager.h"
#include "puzzle/HighScoreManager.h"
#include "puzzle/TutorialManager.h"
#include "shell/MenuManager.h"
#include "shell/UnlockManager.h"
#include "shell/WindowMode.h"
#include "themes/AssetManager.h"
#include "themes/AudioManager.h"
#include "themes/StoreManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/MenuFocus.h"
#include "ui/MeterManager.h"
#include "ui/ScreenFollower.h"
#include "ui/ScrollPanelManager.h"
#include "ui/SliderManager.h"
#include "ui/TextManager.h"

namespace shell {

void AttachCoreManagers(engine::GameObject& root) {
    // Order: AudioManager, CameraManager.
    root.AddComponent<themes::AudioManager>();
    root.AddComponent<ui::CameraManager>();
}

void AttachManagers(engine::GameObject& root) {
    // Order: ElementTrailManager, GameManager, TitleScreen, HighScoreManager, BlockPairManager,
    // BlockControlManager, PreferenceManager, ControlsManager, GameOverManager, CurrencyManager,
    // StoreManager, AssetManager, AccountMenu, MenuManager, LoginManager, DestroyBlockManager,
    // GardenManager, TutorialManager, UnlockManager.
    root.AddComponent<economy::ElementTrailManager>();
    root.AddComponent<puzzle::GameManager>();
    root.AddComponent<menus::TitleScreen>();
    root.AddComponent<puzzle::HighScoreManager>();
    root.AddComponent<puzzle::BlockPairManager>();
    root.AddComponent<puzzle::BlockControlManager>();
    root.AddComponent<online::PreferenceManager>();
    root.AddComponent<puzzle::ControlsManager>();
    root.AddComponent<puzzle::GameOverManager>();
    root.AddComponent<economy::CurrencyManager>();
    root.AddComponent<themes::StoreManager>();
    root.AddComponent<themes::AssetManager>();
    root.AddComponent<online::AccountMenu>();
    root.AddComponent<MenuManager>();
    root.AddComponent<online::LoginManager>();
    root.AddComponent<puzzle::DestroyBlockManager>();
    root.AddComponent<garden::GardenManager>();
    root.AddComponent<puzzle::TutorialManager>();
    root.AddComponent<UnlockManager>();
    // Menus by keyboard and gamepad; the layout following the screen's size.
    root.AddComponent<ui::MenuFocus>();
    root.AddComponent<ui::ScreenFollower>();
    root.AddComponent<WindowMode>();
}

void InitializeManagers() {
    // Order: TextManager, ImageManager, ButtonManager, SliderManager, DrawerManager, MeterManager,
    // ScrollPanelManager (the widget registries first: everything after builds widgets),
    // GameManager, TitleScreen, FloatingTextManager, PreferenceManager, CurrencyManager,
    // MenuManager, LoginManager.tryUserPreload, ServerManager (after the server address is chosen),
    // DestroyBlockManager, BlockPairManager, BlockControlManager.
    ui::TextManager::Initialize();
    ui::ImageManager::Initialize();
    ui::ButtonManager::Initialize();
    ui::SliderManager::Initialize();
    ui::DrawerManager::Initialize();
    ui::MeterManager::Initialize();
    ui::ScrollPanelManager::Initialize();
    puzzle::GameManager::Initialize();
    menus::TitleScreen::Initialize();
    economy::FloatingTextManager::Initialize();
    online::PreferenceManager::Initialize();
    economy::CurrencyManager::Initialize();
    MenuManager::Initialize();
    online::LoginManager::tryUserPreload();
    online::ServerManager::Initialize();
    puzzle::DestroyBlockManager::Initialize();
    puzzle::BlockPairManager::Initialize();
    puzzle::BlockControlManager::Initialize();
}

engine::GameObject* CreateEventSystem() {
    engine::GameObject* eventSystem = engine::GameObject::Create("EventSystem");
    // The first dispatcher feeds every canvas; the canvas's own stays idle.
    eventSystem->AddComponent<engine::PointerDispatcher>();
    return eventSystem;
}

} // namespace shell
