/*
 * Resolves a key to a widget's object by asking each manager in turn, and connects that search to
 * the headless runner.
 */
#include "ui/WidgetLookup.h"

#include "engine/RunnerHooks.h"
#include "engine/UiFactory.h"
#include "ui/ButtonManager.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/MenuFocus.h"
#include "ui/MeterManager.h"
#include "ui/ScrollPanelManager.h"
#include "ui/SliderManager.h"
#include "ui/TextManager.h"

namespace ui {

// Keys are unique only within a kind, so the order decides: if a button and a text share "start",
// the button is returned. Pooled widgets are not found, having given up their keys.
engine::GameObject* FindWidget(std::string_view key) {
    if (auto* button = ButtonManager::GetButton(key)) return &button->gameObject();
    if (auto* text = TextManager::GetText(key)) return &text->gameObject();
    if (auto* image = ImageManager::GetImage(key)) return &image->gameObject();
    if (auto* meter = MeterManager::GetMeter(key)) return &meter->gameObject();
    if (auto* field = TextManager::GetInputField(key)) return &field->gameObject();
    if (auto* slider = SliderManager::GetSlider(key)) return &slider->gameObject();
    if (auto* panel = ScrollPanelManager::GetScrollPanel(key)) return &panel->gameObject();
    if (auto* drawer = DrawerManager::GetDrawer(key)) return &drawer->gameObject();
    return nullptr;
}

void InstallRunnerHooks() {
    // Both lookups run when the runner asks, so widgets created after this call are found too.
    engine::UiFactory::ConnectRunnerHooks([](const std::string& key) { return FindWidget(key); });
    engine::RunnerHooks::Get().focusedWidget = [] { return MenuFocus::FocusedKey(); };
}

} // namespace ui
