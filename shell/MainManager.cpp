#include "shell/MainManager.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "shell/GameParts.h"
#include "shell/PlatformVariables.h"
#include "shell/SavingNotice.h"
#include "shell/StartupOrder.h"
#include "shell/ToolkitHookSetup.h"
#include "ui/ScreenFollower.h"

#include <string>
#include <utility>
#include <vector>

namespace shell {

void MainManager::Awake() {
    instance = this;
    SetPlatformVariables();
    // First of the listeners: the game's world objects read the ratio it sets.
    ui::ScreenFollower::AddListener(&MainManager::FollowScreenShape);
    InstallGameToolkitHooks();
    InstallSavingNotice();
    AttachCoreManagers(gameObject());
    chooseHostname();
    engine::Store::SetInt("logged_in", 0);
    initializeEventSystem();
    setElementColors();
    AttachManagers(gameObject());
    InitializeManagers(gameObject());
    initializeForegroundPanel();
}

void MainManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    ui::ScreenFollower::RemoveListener(&MainManager::FollowScreenShape);
    backgroundPanel = foregroundPanel = eventSystem = nullptr;
}

void MainManager::SetPlatformVariables() {
    const PlatformVariables vars =
        PlatformVariablesFor(BuildKindFromName(engine::Device::Platform()), engine::Device::Model(),
                             engine::Device::ScreenWidth(), engine::Device::ScreenHeight());
    PanelSize = {vars.panelWidth,
                 PanelHeightFor(engine::Device::ScreenWidth(), engine::Device::ScreenHeight()), 1};
    ScreenRatio = vars.screenRatio;
    isIpad = vars.isIpad;
    // An unknown platform leaves the name as it was.
    if (!vars.currentPlatform.empty()) currentPlatform = vars.currentPlatform;
    isLocal = vars.isLocal;
    engine::Store::SetString("platform", currentPlatform);
    engine::Store::SetString("score_version", scoreVersion);
}

void MainManager::FollowScreenShape() {
    const int width = engine::Device::ScreenWidth(), height = engine::Device::ScreenHeight();
    ScreenRatio = ScreenRatioFor(width, height);
    PanelSize = {PanelWidthFor(width, height), PanelHeightFor(width, height), 1};
    for (engine::GameObject* panel : {foregroundPanel, backgroundPanel})
        if (panel) panel->transform().SetLocalScale(PanelSize);
}

void MainManager::chooseHostname() {
    // --server points any build at another server, so scripted runs of phone builds reach a test server.
    const std::string& server = engine::Engine::options().server;
    // The option wins over isLocal but does not change it, so IsOffline still judges by the
    // platform's value.
    if (!server.empty())
        hostname = server;
    else
        hostname = isLocal ? DevelopmentHostname : ProductionHostname;
}

bool MainManager::IsOffline() {
    return !engine::Device::InternetReachable() && !isLocal;
}

namespace {
// How this device shows the game, whoever plays on it: not the account's to take away.
constexpr const char* kDeviceSettingKeys[] = {"text_size", "colorblind_marks", "reduced_flashing",
                                              "fullscreen"};
} // namespace

void MainManager::LogOut() {
    using engine::Store;
    // Kept across the wipe: the guest identity (only when there is one), the games not yet sent
    // (each goes when its player signs in again) and the device's own settings.
    std::vector<std::pair<std::string, std::string>> keptTexts;
    // The guest the server no longer knew is kept as well.
    for (const char* key : {"guest_name", "guest_token", "previous_guest_name", "previous_guest_token"})
        if (Store::HasKey(key) && !Store::GetString(key).empty())
            keptTexts.emplace_back(key, Store::GetString(key));
    std::vector<std::pair<std::string, int>> keptInts;
    for (const char* key : kDeviceSettingKeys)
        if (Store::HasKey(key)) keptInts.emplace_back(key, Store::GetInt(key));
    const std::string unsentRecords = Store::GetString("offline_high_score_data");
    Store::DeleteAll();
    for (const auto& [key, value] : keptTexts)
        Store::SetString(key, value);
    for (const auto& [key, value] : keptInts)
        Store::SetInt(key, value);
    if (!unsentRecords.empty()) engine::Store::SetString("offline_high_score_data", unsentRecords);
    engine::Store::SetString("score_version", scoreVersion);
    engine::Store::SetString("platform", currentPlatform);
    GameParts::Run(Stage::LoggedOut, StartupOrder(Stage::LoggedOut));
}

void MainManager::initializeEventSystem() {
    eventSystem = CreateEventSystem();
}

void MainManager::setElementColors() {
    AirColor = {0.5f, 1, 0.7f, 1};
    FireColor = {1, 0, 0, 1};
    WaterColor = {0, 0, 1, 1};
    EarthColor = {0.5f, 0.25f, 0, 1};
    VoidColor = {1, 1, 1, 1};
    // Rich-text colours of their own, not derived from the colours above.
    airColorString = "#0FFF8F";
    fireColorString = "#F00";
    waterColorString = "#00F";
    earthColorString = "#7e4100";
    voidColorString = "#FFF";
}

void MainManager::initializeForegroundPanel() {
    using namespace engine;
    GameObject* foreground = GameObject::Create("ForegroundPanel");
    auto* renderer = foreground->AddComponent<SpriteRenderer>();
    renderer->material = Resources::LoadMaterial("Materials/UnlitMaterial");
    renderer->sprite = Resources::LoadSprite("Sprites/blank_tile");
    renderer->color = Color(0, 0, 0, 0.2f);
    foreground->transform().SetLocalScale(PanelSize);
    foreground->transform().SetPosition({2.5f, 7, -0.1f});
    foregroundPanel = foreground;

    // Copying after the set-up lets the background inherit the sprite and the scale; only the
    // depth differs in position, 1 against -0.1.
    GameObject* background = GameObject::Copy(*foreground, {2.5f, 7, 1}, Quat::Identity());
    background->SetName("BackgroundPanel");
    auto* backgroundRenderer = background->GetComponent<SpriteRenderer>();
    backgroundRenderer->material = Resources::LoadMaterial("Materials/BlendMaterial");
    // Base and tip are the same grey, so the gradient starts flat.
    backgroundRenderer->material.SetColor("_ColorBase", {0.5f, 0.5f, 0.5f, 1});
    backgroundRenderer->material.SetColor("_ColorTip", {0.5f, 0.5f, 0.5f, 1});
    // The gradient is the panel's colour; the copied translucent black tint would hide it.
    backgroundRenderer->color = Color::White();
    backgroundPanel = background;
}

} // namespace shell
