/*
 * Compares the screen's size with the last one seen and, on a difference, updates the canvas
 * layout first, then the listeners, then the showing screens, so the later steps work against the
 * new canvas.
 */
#include "ui/ScreenFollower.h"

#include "engine/Device.h"
#include "ui/ScreenWidgets.h"
#include "ui/TextManager.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {
std::vector<ScreenFollower::Listener>& listeners() {
    static std::vector<ScreenFollower::Listener> all;
    return all;
}
} // namespace

void ScreenFollower::AddListener(Listener listener) {
    if (std::find(listeners().begin(), listeners().end(), listener) == listeners().end())
        listeners().push_back(listener);
}

void ScreenFollower::RemoveListener(Listener listener) {
    std::erase(listeners(), listener);
}

// Takes the present size as the baseline, so the first Update does not see a change from 0 by 0.
void ScreenFollower::Start() {
    width_ = engine::Device::ScreenWidth();
    height_ = engine::Device::ScreenHeight();
}

void ScreenFollower::Update() {
    const int width = engine::Device::ScreenWidth(), height = engine::Device::ScreenHeight();
    if (width == width_ && height == height_) return;
    // Must be worked out before the stored size is overwritten.
    const Orientation before = OrientationFor(static_cast<float>(width_), static_cast<float>(height_));
    width_ = width;
    height_ = height;
    TextManager::FollowScreenSize(static_cast<float>(width), static_cast<float>(height));
    // Walks a copy, so a listener may add or remove listeners while it runs.
    for (Listener listener : std::vector<Listener>(listeners()))
        listener();
    ScreenWidgets::FollowScreenShape(before,
                                     OrientationFor(static_cast<float>(width), static_cast<float>(height)));
}

} // namespace ui
