/*
 * Creates drawers under string names and reuses hidden ones through a KeyedPool of weak handles.
 * CreateDrawer revives or builds a drawer, then resets its geometry, children and look;
 * DestroyAndPool hides it and queues it for the next new name. The scene object's name doubles as
 * the registry key, so the two must stay equal while a drawer is in use.
 */
#include "ui/DrawerManager.h"

#include "engine/Resources.h"
#include "engine/UiFactory.h"
#include "engine/UiImage.h"
#include "ui/DrawerGeometry.h"
#include "ui/KeyedPool.h"
#include "ui/TextManager.h"

#include <string>

namespace ui {
namespace {
KeyedPool<engine::Weak<Drawer>>& drawers() {
    static KeyedPool<engine::Weak<Drawer>> pool;
    return pool;
}
} // namespace

void DrawerManager::Initialize() {
    // Drops the registered and pooled handles alike; the handles are weak, so this alone destroys
    // no drawer.
    drawers() = {};
}

Drawer* DrawerManager::CreateDrawer(std::string_view name, engine::Vec2 positionOffset, float width,
                                    float height, engine::Color color, std::string_view pivotLocation,
                                    std::string_view slideDirection) {
    engine::GameObject* canvasObject = TextManager::GetCanvasObject();
    if (!canvasObject) return nullptr;
    auto acquired = drawers().Acquire(
        name,
        [&] {
            engine::UiImage* image =
                engine::UiFactory::CreateImage(std::string(name), canvasObject->transform());
            image->raycastTarget = false;
            return engine::Weak<Drawer>(image->gameObject().AddComponent<Drawer>());
        },
        [&](engine::Weak<Drawer>& pooled) {
            Drawer* drawer = pooled.Get();
            // False makes Acquire drop this dead handle and try the next oldest one.
            if (!drawer) return false;
            if (drawer->transform().parent() != &canvasObject->transform())
                drawer->transform().SetParent(&canvasObject->transform(), false);
            drawer->gameObject().SetActive(true);
            return true;
        });
    Drawer* drawer = acquired.widget.Get();
    // A name already in use gives back its drawer as it stands, with none of the other arguments
    // applied.
    if (!acquired.fresh) return drawer;
    engine::GameObject& object = drawer->gameObject();
    // A revived drawer is still called PooledDrawer, and DestroyAndPool could not find its
    // registry entry under that name.
    if (object.name() != name) object.SetName(name);

    const DrawerGeometry geometry = DrawerGeometryFor(pivotLocation, slideDirection, positionOffset, width,
                                                      height, TextManager::gutterOffset());
    auto* box = object.GetComponent<engine::UiRect>();
    box->SetAnchor(geometry.pivot);
    box->pivot = geometry.pivot;
    box->sizeDelta = geometry.size;
    // Must come before Hide, which would otherwise move the previous user's widgets along with the
    // drawer.
    drawer->ClearChildren();
    drawer->Initialize(geometry.openPosition, geometry.closePosition, defaultMoveTime);
    // Initialize leaves the drawer open, so this jump puts it at the closed position.
    drawer->Hide();
    auto* image = object.GetComponent<engine::UiImage>();
    image->sprite = engine::Resources::LoadSprite("Sprites/button_square");
    image->color = color;
    image->type = engine::ImageType::Sliced;
    object.transform().SetSiblingIndex(0);
    return drawer;
}

std::nullptr_t DrawerManager::DestroyAndPool(Drawer* drawer) {
    if (!drawer) return nullptr;
    engine::GameObject& object = drawer->gameObject();
    // Already pooled: queueing it twice would let two names share one drawer.
    if (!object.activeSelf() && object.name() == "PooledDrawer") return nullptr;
    drawer->ClearChildren();
    // The name may by now belong to another drawer, whose entry must survive.
    if (auto* entry = drawers().Find(object.name()); entry && *entry == drawer)
        drawers().Unregister(object.name());
    object.SetName("PooledDrawer");
    object.SetActive(false);
    drawers().Pool(drawer);
    return nullptr;
}

Drawer* DrawerManager::GetDrawer(std::string_view name) {
    auto* entry = drawers().Find(name);
    return entry ? entry->Get() : nullptr;
}

std::size_t DrawerManager::DrawerCount() {
    return drawers().RegisteredCount();
}
std::size_t DrawerManager::PooledDrawerCount() {
    return drawers().PooledCount();
}

} // namespace ui
