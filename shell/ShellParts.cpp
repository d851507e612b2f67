#include "shell/GameParts.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "shell/ToolkitHookSetup.h"
#include "shell/UnlockManager.h"
#include "shell/WindowMode.h"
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
namespace {

// The shell's and the toolkit's parts of the start-up sequence.
const GameParts::Registration registration{{
    {Stage::ToolkitHooks, "PanelSize",
     [](engine::GameObject*) { GameToolkitHooks().panelSize = [] { return MainManager::PanelSize; }; }},
    {Stage::CoreManager, "CameraManager", Attach<ui::CameraManager>},
    {Stage::Manager, "MenuManager", Attach<MenuManager>},
    {Stage::Manager, "UnlockManager", Attach<UnlockManager>},
    {Stage::Manager, "MenuFocus", Attach<ui::MenuFocus>},
    {Stage::Manager, "ScreenFollower", Attach<ui::ScreenFollower>},
    {Stage::Manager, "WindowMode", Attach<WindowMode>},
    {Stage::Initialize, "TextManager", [](engine::GameObject*) { ui::TextManager::Initialize(); }},
    {Stage::Initialize, "ImageManager", [](engine::GameObject*) { ui::ImageManager::Initialize(); }},
    {Stage::Initialize, "ButtonManager", [](engine::GameObject*) { ui::ButtonManager::Initialize(); }},
    {Stage::Initialize, "SliderManager", [](engine::GameObject*) { ui::SliderManager::Initialize(); }},
    {Stage::Initialize, "DrawerManager", [](engine::GameObject*) { ui::DrawerManager::Initialize(); }},
    {Stage::Initialize, "MeterManager", [](engine::GameObject*) { ui::MeterManager::Initialize(); }},
    {Stage::Initialize, "ScrollPanelManager",
     [](engine::GameObject*) { ui::ScrollPanelManager::Initialize(); }},
    {Stage::Initialize, "MenuManager", [](engine::GameObject*) { MenuManager::Initialize(); }},
}};

} // namespace
} // namespace shell
