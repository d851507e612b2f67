/*
 * Tracks a drawer's position and answers how far to move on each call, without touching a widget.
 * Open and Close start a timed slide that Advance steps to its end, while Show and Hide jump
 * there.
 */
#include "ui/DrawerSlide.h"

namespace ui {

void DrawerSlide::Initialize(Vec2 openPosition, Vec2 closePosition, float moveTime) {
    openPosition_ = openPosition;
    closePosition_ = closePosition;
    moveTime_ = moveTime;
    open_ = true;
    position_ = openPosition;
    currentMoveTime_ = 0;
    moving_ = false;
    // The velocity of closing; opening uses its negative. From x 0 to -120 in 0.15 seconds gives
    // -800 per second, so a 0.05 second frame moves -40. With no move time the first Advance
    // covers the whole way.
    moveVector_ = moveTime > 0 ? (closePosition - openPosition) / moveTime : Vec2{};
}

Vec2 DrawerSlide::Hide() {
    if (!open_) return {};
    // Measured from the current position, so a jump in the middle of an opening slide covers only
    // the remaining distance.
    const Vec2 displacement = closePosition_ - position_;
    position_ = closePosition_;
    open_ = false;
    moving_ = false;
    return displacement;
}

Vec2 DrawerSlide::Show() {
    if (open_) return {};
    const Vec2 displacement = openPosition_ - position_;
    position_ = openPosition_;
    open_ = true;
    moving_ = false;
    return displacement;
}

bool DrawerSlide::Open() {
    return startSlide(true);
}
bool DrawerSlide::Close() {
    return startSlide(false);
}

bool DrawerSlide::startSlide(bool toOpen) {
    if (moving_) return false;
    // Already resting where the slide would end: sliding would overshoot and snap back.
    if (open_ == toOpen && position_ == (toOpen ? openPosition_ : closePosition_)) return false;
    moving_ = true;
    // Flips at the start, so IsOpen tells where the slide is heading.
    open_ = toOpen;
    currentMoveTime_ = moveTime_;
    return true;
}

DrawerSlide::Step DrawerSlide::Advance(float frameTime) {
    if (!moving_) return {};
    currentMoveTime_ -= frameTime;
    if (currentMoveTime_ > 0) {
        const Vec2 displacement = open_ ? moveVector_ * -frameTime : moveVector_ * frameTime;
        position_ = position_ + displacement;
        return {displacement, false};
    }
    // The last frame covers exactly what is left, so a later Open or Close knows the drawer is there.
    const Vec2 target = open_ ? openPosition_ : closePosition_;
    const Vec2 displacement = target - position_;
    position_ = target;
    moving_ = false;
    return {displacement, true};
}

} // namespace ui
