/*
 * Keeps a list of the widgets a screen has taken and gives each back to the manager it came from.
 * A visit runs from BeginShow through Own to HideAfter, whose routine calls PoolAll once the slide
 * is over. Handles hold a slot and a visit number instead of a pointer, and both are checked on
 * every access. A static list of showing screens, shared by all instances, lets a change of shape
 * reach each of them.
 */
#include "ui/ScreenWidgets.h"

#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiInputField.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "ui/ButtonManager.h"
#include "ui/Drawer.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <algorithm>

namespace ui {

namespace {
// The screens with a visit under way, in the order they were shown.
std::vector<ScreenWidgets*>& showingScreens() {
    static std::vector<ScreenWidgets*> screens;
    return screens;
}

void put(engine::GameObject& object, const Spot& spot) {
    auto* box = object.GetComponent<engine::UiRect>();
    if (!box) return;
    ApplyPlacement(*box, Resolve(spot));
    // Set even when the scale is 1, so a widget enlarged in one orientation returns to normal size
    // in the other.
    object.transform().SetLocalScale({spot.scale, spot.scale, 1});
}

void pool(engine::GameObject& object, ScreenWidgets::Pool kind) {
    switch (kind) {
    case ScreenWidgets::Pool::Button:
        ButtonManager::DestroyAndPool(object.GetComponent<engine::UiButton>());
        break;
    case ScreenWidgets::Pool::Text:
        TextManager::DestroyAndPool(object.GetComponent<engine::UiText>());
        break;
    case ScreenWidgets::Pool::InputField:
        TextManager::DestroyAndPool(object.GetComponent<engine::UiInputField>());
        break;
    case ScreenWidgets::Pool::Image:
        ImageManager::DestroyAndPool(object.GetComponent<engine::UiImage>());
        break;
    case ScreenWidgets::Pool::Drawer:
        DrawerManager::DestroyAndPool(object.GetComponent<Drawer>());
        break;
    }
}
} // namespace

ScreenWidgets::~ScreenWidgets() {
    // FollowScreenShape would otherwise call through a pointer to a destroyed screen.
    std::erase(showingScreens(), this);
}

// Widgets are pooled here only when a slide was pending; a second call during a visit keeps them
// and the screen's place in the list.
bool ScreenWidgets::BeginShow() {
    const bool stillSliding = hiding_.IsRunning();
    if (stillSliding) {
        owner_.StopRoutine(hiding_);
        PoolAll();
    }
    showing_ = true;
    if (std::find(showingScreens().begin(), showingScreens().end(), this) == showingScreens().end())
        showingScreens().push_back(this);
    return stillSliding;
}

void ScreenWidgets::HideAfter(float seconds) {
    showing_ = false;
    // Leaves the list at once, so a change of shape during the slide does not place the outgoing
    // widgets again.
    std::erase(showingScreens(), this);
    // Hiding again restarts the wait, which keeps at most one pooling routine pending.
    if (hiding_.IsRunning()) owner_.StopRoutine(hiding_);
    hiding_ = owner_.StartRoutine(poolAfter(seconds));
}

engine::Routine ScreenWidgets::poolAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    PoolAll();
}

void ScreenWidgets::PoolAll() {
    // Drawers last: pooling one forgets its children, which must reach their own pools first.
    for (bool drawers : {false, true})
        for (std::uint32_t slot = 0; slot < entries_.size(); ++slot)
            if ((entries_[slot].pool == Pool::Drawer) == drawers) poolOne(slot);
    entries_.clear();
    ++visit_; // every handle of the visit now reads null
}

void ScreenWidgets::poolOne(std::uint32_t slot) {
    Entry& entry = entries_[slot];
    engine::GameObject* object = entry.object.Get();
    // Cleared before pooling, so a slot already emptied by PoolNow is passed over when PoolAll
    // reaches it and the widget is not pooled twice.
    entry.object.Reset();
    if (!object) return;
    // The pool's next taker expects the size it asks for.
    if (entry.placement) object->transform().SetLocalScale({1, 1, 1});
    pool(*object, entry.pool);
}

std::uint32_t ScreenWidgets::own(engine::GameObject* object, Pool kind, const Placement* placement) {
    // The placement is kept by address and read again on later shape changes, so it must outlive
    // the visit. A null object still takes a slot, and its handle reads null.
    entries_.push_back({object, kind, placement});
    const auto slot = static_cast<std::uint32_t>(entries_.size() - 1);
    if (object && placement) put(*object, placement->For(CurrentOrientation()));
    return slot;
}

engine::GameObject* ScreenWidgets::find(std::uint32_t slot, std::uint32_t visit) const {
    // Slot numbers start again from 0 after PoolAll, so the visit number is what tells an old
    // handle from a new one on the same slot.
    if (visit != visit_ || slot >= entries_.size()) return nullptr;
    return entries_[slot].object.Get();
}

void ScreenWidgets::Place() {
    const Orientation orientation = CurrentOrientation();
    for (const Entry& entry : entries_) {
        engine::GameObject* object = entry.object.Get();
        if (!object || !entry.placement) continue;
        // A drawer in mid-slide is skipped, so that placing it does not cut across its movement.
        if (auto* drawer = object->GetComponent<Drawer>(); drawer && drawer->IsMoving()) continue;
        put(*object, entry.placement->For(orientation));
    }
}

void ScreenWidgets::FollowScreenShape(Orientation before, Orientation now) {
    // A relayout may hide and show screens: walk a copy.
    const std::vector<ScreenWidgets*> screens = showingScreens();
    for (ScreenWidgets* screen : screens) {
        // An earlier relayout in this pass may have hidden or destroyed this screen, so the
        // pointer is only compared with the live list before it is used.
        if (std::find(showingScreens().begin(), showingScreens().end(), screen) == showingScreens().end())
            continue;
        if (screen->relayout_)
            screen->relayout_(screen->owner_, before, now);
        else
            screen->Place();
    }
}

std::size_t ScreenWidgets::ShowingCount() {
    return showingScreens().size();
}

} // namespace ui
