/*
 * Creates scroll panels by name and recycles them through a keyed pool of weak handles.
 * CreateScrollPanel sets up the placement and content only for a freshly acquired panel.
 * DestroyAndPool releases the name, empties the panel onto the canvas, then hides and pools it. As
 * with the lookup by name, the object's name must match its key while the panel is in use.
 */
#include "ui/ScrollPanelManager.h"

#include "engine/UiFactory.h"
#include "engine/UiScrollView.h"
#include "ui/KeyedPool.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <string>

namespace ui {
namespace {
KeyedPool<engine::Weak<ScrollPanel>>& panels() {
    static KeyedPool<engine::Weak<ScrollPanel>> pool;
    return pool;
}
} // namespace

// Swaps in an empty pool; earlier panels can no longer be found or reused through it.
void ScrollPanelManager::Initialize() {
    panels() = {};
}

ScrollPanel* ScrollPanelManager::CreateScrollPanel(std::string_view name, float posX, float posY, float width,
                                                   float height, engine::Color,
                                                   std::string_view pivotLocation) {
    engine::GameObject* canvasObject = TextManager::GetCanvasObject();
    if (!canvasObject) return nullptr;
    auto acquired = panels().Acquire(
        name,
        [&] {
            engine::UiScrollView* view =
                engine::UiFactory::CreateScrollView(std::string(name), canvasObject->transform());
            return engine::Weak<ScrollPanel>(view->gameObject().AddComponent<ScrollPanel>());
        },
        [&](engine::Weak<ScrollPanel>& pooled) {
            ScrollPanel* panel = pooled.Get();
            // A pooled panel may have been destroyed meanwhile; false turns its handle down.
            if (!panel) return false;
            if (panel->transform().parent() != &canvasObject->transform())
                panel->transform().SetParent(&canvasObject->transform(), false);
            panel->gameObject().SetActive(true);
            return true;
        });
    ScrollPanel* panel = acquired.widget.Get();
    // An existing panel is returned unchanged, whatever position and size were passed.
    if (!acquired.fresh) return panel;
    engine::GameObject& object = panel->gameObject();
    // A reused panel still carries its pooled name, and DestroyAndPool needs the real one to find
    // the entry.
    if (object.name() != name) object.SetName(name);
    const BoxPlacement placement =
        PlaceScrollPanel(pivotLocation, {posX, posY}, {width, height}, TextManager::gutterOffset());
    ApplyPlacement(*object.GetComponent<engine::UiRect>(), placement);
    // The content gets the computed size and pivot, not the raw arguments, which also undoes any
    // growth from the panel's last use.
    panel->Initialize(placement.size, placement.pivot);
    // Scrolling left over from the last use would otherwise carry the content away from its start
    // position.
    if (auto* view = object.GetComponent<engine::UiScrollView>()) view->StopMovement();
    return panel;
}

std::nullptr_t ScrollPanelManager::DestroyAndPool(ScrollPanel* scrollPanel) {
    if (!scrollPanel) return nullptr;
    engine::GameObject& object = scrollPanel->gameObject();
    if (!object.activeSelf() && object.name() == "PooledScrollPanel") return nullptr;
    // This must precede the rename, since the entry is found by the object's current name.
    if (auto* entry = panels().Find(object.name()); entry && *entry == scrollPanel)
        panels().Unregister(object.name());
    // Widgets still inside would be hidden with the panel and reappear when it is reused.
    scrollPanel->ClearChildren();
    object.SetName("PooledScrollPanel");
    object.SetActive(false);
    panels().Pool(scrollPanel);
    return nullptr;
}

ScrollPanel* ScrollPanelManager::GetScrollPanel(std::string_view name) {
    auto* entry = panels().Find(name);
    return entry ? entry->Get() : nullptr;
}

std::size_t ScrollPanelManager::ScrollPanelCount() {
    return panels().RegisteredCount();
}
std::size_t ScrollPanelManager::PooledScrollPanelCount() {
    return panels().PooledCount();
}

} // namespace ui
