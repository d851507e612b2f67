#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ui {

// A widget that can tell whether its scene object still exists (a weak handle, or an entry with
// an explicit bool conversion) is alive while it does; any other widget always is.
template <class Widget> bool IsAlive(const Widget& widget) {
    if constexpr (std::is_constructible_v<bool, const Widget&> && !std::is_arithmetic_v<Widget>)
        return static_cast<bool>(widget);
    else
        return true;
}

// The registry-and-pool mechanism every widget manager shares: widgets registered by string key,
// and hidden widgets waiting for reuse in first-in first-out order.
//
// Once the registry and the queue have grown to a screen's needs, registering, unregistering,
// pooling and reusing allocate nothing: registry slots keep their key strings' capacity and the
// queue is a ring over a vector that only grows.
template <class Widget> class KeyedPool {
public:
    // The registered widget for key, or nullptr.
    Widget* Find(std::string_view key) {
        const std::size_t slot = slotOf(key);
        return slot == npos ? nullptr : &slots_[slot].widget;
    }
    const Widget* Find(std::string_view key) const { return const_cast<KeyedPool*>(this)->Find(key); }
    bool Contains(std::string_view key) const { return slotOf(key) != npos; }

    // Registers widget under key, replacing whatever the key held.
    void Register(std::string_view key, Widget widget) {
        std::size_t slot = slotOf(key);
        if (slot == npos) {
            slot = freeSlot();
            ++registered_;
        }
        Slot& s = slots_[slot];
        s.used = true;
        s.hash = hashOf(key);
        s.key.assign(key.data(), key.size());
        s.widget = std::move(widget);
    }

    // Forgets key; answers whether it was registered.
    bool Unregister(std::string_view key) {
        const std::size_t slot = slotOf(key);
        if (slot == npos) return false;
        Slot& s = slots_[slot];
        s.used = false;
        s.key.clear();
        s.widget = Widget{};
        --registered_;
        return true;
    }

    struct Acquired {
        Widget widget;
        bool fresh = false; // false: the key was registered and its widget comes back untouched
    };

    // The create rule of every manager: a registered key returns its widget unchanged; otherwise the
    // oldest pooled widget is revived (shown again), or make() builds a new one, and it is registered
    // under key and returned fresh, for the caller to update. revive answers false for a pooled
    // widget that no longer exists (its scene object was destroyed); it is dropped from the queue. A
    // registered key whose widget is gone is forgotten rather than handed out.
    template <class Make, class Revive> Acquired Acquire(std::string_view key, Make&& make, Revive&& revive) {
        if (Widget* existing = Find(key)) {
            if (IsAlive(*existing)) return {*existing, false};
            Unregister(key);
        }
        std::optional<Widget> widget;
        while (std::optional<Widget> pooled = TakeOldest()) {
            if (revive(*pooled)) {
                widget = std::move(pooled);
                break;
            }
        }
        if (!widget) widget.emplace(make());
        Register(key, *widget);
        return {std::move(*widget), true};
    }

    // Visits every registered (key, widget) pair.
    template <class Visit> void ForEach(Visit&& visit) {
        for (Slot& s : slots_)
            if (s.used) visit(std::string_view(s.key), s.widget);
    }

    // Appends a hidden widget to the back of the queue.
    void Pool(Widget widget) {
        if (queued_ == queue_.size()) grow();
        queue_[(head_ + queued_) % queue_.size()] = std::move(widget);
        ++queued_;
    }

    // The widget that has waited longest, if any.
    std::optional<Widget> TakeOldest() {
        if (queued_ == 0) return std::nullopt;
        std::optional<Widget> widget(std::move(queue_[head_]));
        queue_[head_] = Widget{};
        head_ = (head_ + 1) % queue_.size();
        --queued_;
        return widget;
    }

    std::size_t RegisteredCount() const { return registered_; }
    std::size_t PooledCount() const { return queued_; }

private:
    struct Slot {
        bool used = false;
        std::size_t hash = 0;
        std::string key;
        Widget widget{};
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

    std::size_t slotOf(std::string_view key) const {
        const std::size_t hash = hashOf(key);
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const Slot& s = slots_[i];
            if (s.used && s.hash == hash && s.key == key) return i;
        }
        return npos;
    }

    std::size_t freeSlot() {
        // Prefer the free slot with the most key capacity, so a recycled key rarely reallocates.
        std::size_t best = npos;
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].used && (best == npos || slots_[i].key.capacity() > slots_[best].key.capacity()))
                best = i;
        if (best != npos) return best;
        slots_.emplace_back();
        return slots_.size() - 1;
    }

    void grow() {
        std::vector<Widget> bigger(queue_.empty() ? 8 : queue_.size() * 2);
        for (std::size_t i = 0; i < queued_; ++i)
            bigger[i] = std::move(queue_[(head_ + i) % queue_.size()]);
        queue_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<Slot> slots_;
    std::size_t registered_ = 0;
    std::vector<Widget> queue_;
    std::size_t head_ = 0;
    std::size_t queued_ = 0;
};

} // namespace ui
