#pragma once
#include "engine/Behaviour.h"
#include "engine/UiRect.h"
#include "ui/DrawerSlide.h"

#include <vector>

namespace ui {

// An invisible container that slides a group of widgets in and out together. Its children keep
// their own parents; the drawer moves their boxes with its own. Buttons ignore touches while
// their drawer slides.
class Drawer : public engine::Behaviour {
public:
    void Initialize(engine::Vec2 setOpenPosition, engine::Vec2 setClosePosition, float setMoveTime);
    // Slides over the move time; ignored while a slide is under way.
    void Open();
    void Close();
    // Jumps open or closed at once.
    void Show();
    void Hide();
    // The widget (any component on it) slides with the drawer from now on.
    void AddChild(engine::Component* child);
    void ClearChildren();
    float GetMoveTime() const { return slide_.MoveTime(); }
    bool IsOpen() const { return slide_.IsOpen(); }
    bool IsMoving() const { return slide_.IsMoving(); }
    std::size_t ChildCount() const { return children_.size(); }
    // The screen's shape changed: the drawer, both ends of its slide and its children move across
    // by dx together.
    void FollowScreen(float dx);
    bool Holds(const engine::UiRect& box) const;

    void Update() override;

private:
    void move(engine::Vec2 displacement);
    void setChildButtons(bool on);

    struct Child {
        engine::Weak<engine::UiRect> box;
        engine::Color restingColor; // an unusable button's own colour, kept while it slides
        bool tinted = false;
    };
    DrawerSlide slide_;
    std::vector<Child> children_;
};

} // namespace ui
