/*
 * Compares the screen size with the last one seen and passes a change on to the canvas layout;
 * Start records the first size without triggering a layout.
 */
#include "ui/ScreenFollower.h"

#include "engine/Device.h"
#include "ui/TextManager.h"

namespace ui {

void ScreenFollower::Start() {
    width_ = engine::Device::ScreenWidth();
    height_ = engine::Device::ScreenHeight();
}

void ScreenFollower::Update() {
    const int width = engine::Device::ScreenWidth(), height = engine::Device::ScreenHeight();
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    TextManager::FollowScreenSize(static_cast<float>(width), static_cast<float>(height));
}

} // namespace ui
