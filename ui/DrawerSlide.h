#pragma once
#include "ui/Geometry.h"

namespace ui {

// The motion of a drawer between its open and closed positions, stepped by frame time. Each call
// answers the displacement the drawer and all of its children must take together.
class DrawerSlide {
public:
    // Starts open, at rest, at the open position.
    void Initialize(Vec2 openPosition, Vec2 closePosition, float moveTime);

    // Jumps at once; nothing happens when the drawer already is in that state.
    Vec2 Hide();
    Vec2 Show();

    // Starts a slide; ignored while one is under way. Answers whether a slide started, so the
    // drawer can switch its child buttons off for the slide.
    bool Open();
    bool Close();

    struct Step {
        Vec2 displacement;
        bool finished = false; // the slide ended this frame: child buttons go back on
    };
    Step Advance(float frameTime);

    bool IsOpen() const { return open_; }
    bool IsMoving() const { return moving_; }
    Vec2 Position() const { return position_; }
    Vec2 OpenPosition() const { return openPosition_; }
    Vec2 ClosePosition() const { return closePosition_; }
    // Where a child added now must move to sit right in the drawer: (closed − open) when closed.
    Vec2 ChildOffsetOnAdd() const { return open_ ? Vec2{} : closePosition_ - openPosition_; }
    float MoveTime() const { return moveTime_; }
    // The screen's shape changed: both ends and the drawer where it is move by d.
    void Shift(Vec2 d) {
        openPosition_ += d;
        closePosition_ += d;
        position_ += d;
    }

private:
    bool startSlide(bool toOpen);

    Vec2 openPosition_;
    Vec2 closePosition_;
    Vec2 position_;
    Vec2 moveVector_;
    float moveTime_ = 0;
    float currentMoveTime_ = 0;
    bool open_ = true;
    bool moving_ = false;
};

} // namespace ui
