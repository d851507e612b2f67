#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "ui/ScreenLayout.h"

#include <cstdint>
#include <vector>

namespace ui {

class ScreenWidgets;

// A screen's way to its widget: reads null once the screen has handed the widget back to its
// pool (where a raw pointer would still reach a widget another screen may have taken).
template <class T> class WidgetHandle {
public:
    WidgetHandle() = default;
    T* Get() const;
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    friend class ScreenWidgets;
    WidgetHandle(const ScreenWidgets* owner, std::uint32_t slot, std::uint32_t visit)
        : owner_(owner), slot_(slot), visit_(visit) {}
    const ScreenWidgets* owner_ = nullptr;
    std::uint32_t slot_ = 0, visit_ = 0;
};

// The widgets one screen shows: each with the pool it goes back to and, when it has one, its
// named placement. Hiding slides the screen out and pools everything after the slide; showing
// again while that slide is still under way pools at once, so the pending pool never takes the
// new visit's widgets (they come back under the same keys). A change of the screen's shape
// places every placed widget again, for the new orientation.
class ScreenWidgets {
public:
    enum class Pool { Button, Text, InputField, Image, Drawer };

    explicit ScreenWidgets(engine::Behaviour& owner) : owner_(owner) {}
    ~ScreenWidgets();
    ScreenWidgets(const ScreenWidgets&) = delete;
    ScreenWidgets& operator=(const ScreenWidgets&) = delete;

    // Starts a visit; true when the last visit's widgets were still sliding out (now pooled).
    bool BeginShow();
    // Pools everything once `seconds` of game time have passed (the drawers' slide).
    void HideAfter(float seconds);
    // Pools everything now.
    void PoolAll();
    bool Showing() const { return showing_; }

    // Takes a widget into this visit; null stays null.
    template <class T> WidgetHandle<T> Own(T* widget, Pool pool) {
        return WidgetHandle<T>(this, own(widget ? &widget->gameObject() : nullptr, pool, nullptr), visit_);
    }
    // The same, and puts it at its placement now and after every change of the screen's shape.
    template <class T> WidgetHandle<T> Own(T* widget, Pool pool, const Placement& placement) {
        return WidgetHandle<T>(this, own(widget ? &widget->gameObject() : nullptr, pool, &placement), visit_);
    }
    // Hands one widget back to its pool before the rest (its handle reads null from now on).
    template <class T> void PoolNow(WidgetHandle<T>& handle) {
        if (handle.owner_ == this && handle.visit_ == visit_) poolOne(handle.slot_);
        handle = {};
    }
    // Places every placed widget for the current screen.
    void Place();

    // What a screen wants done when the shape changes (default: Place()). Rebuilding screens
    // (whose whole arrangement differs by orientation) set it.
    using Relayout = void (*)(engine::Behaviour& owner, Orientation before, Orientation now);
    void OnShapeChange(Relayout relayout) { relayout_ = relayout; }

    // Every showing screen follows a change of the screen's shape (the toolkit's ScreenFollower).
    static void FollowScreenShape(Orientation before, Orientation now);
    static std::size_t ShowingCount();

    template <class T> T* Find(std::uint32_t slot, std::uint32_t visit) const {
        engine::GameObject* object = find(slot, visit);
        return object ? object->GetComponent<T>() : nullptr;
    }

private:
    struct Entry {
        engine::Weak<engine::GameObject> object;
        Pool pool = Pool::Button;
        const Placement* placement = nullptr;
    };
    std::uint32_t own(engine::GameObject* object, Pool pool, const Placement* placement);
    engine::GameObject* find(std::uint32_t slot, std::uint32_t visit) const;
    void poolOne(std::uint32_t slot);
    engine::Routine poolAfter(float seconds);

    engine::Behaviour& owner_;
    std::vector<Entry> entries_;
    std::uint32_t visit_ = 1;
    bool showing_ = false;
    Relayout relayout_ = nullptr;
    engine::RoutineId hiding_;
};

template <class T> T* WidgetHandle<T>::Get() const {
    return owner_ ? owner_->template Find<T>(slot_, visit_) : nullptr;
}

} // namespace ui
