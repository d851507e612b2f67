/*
 * Applies the displacements that DrawerSlide computes to the drawer's own box and to the box of
 * each child. Open and Close only start a slide and switch the child buttons off; Update then
 * moves everything frame by frame and switches them on at the end. Show and Hide jump instead, and
 * must restore the buttons themselves when they cut a slide short.
 */
#include "ui/Drawer.h"

#include "engine/Time.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"

namespace ui {

void Drawer::Initialize(engine::Vec2 setOpenPosition, engine::Vec2 setClosePosition, float setMoveTime) {
    slide_.Initialize(setOpenPosition, setClosePosition, setMoveTime);
    // The slide state starts open, so the box must start there too; later moves are relative and
    // would carry along any initial difference.
    if (auto* box = gameObject().GetComponent<engine::UiRect>()) box->anchoredPosition = setOpenPosition;
}

void Drawer::Open() {
    if (slide_.Open()) setChildButtons(false);
}

void Drawer::Close() {
    if (slide_.Close()) setChildButtons(false);
}

void Drawer::Show() {
    // Read before the jump, which may clear the moving state. Update would then return early and
    // never switch the buttons back on.
    const bool wasMoving = slide_.IsMoving();
    move(slide_.Show());
    if (wasMoving && !slide_.IsMoving()) setChildButtons(true);
}

void Drawer::Hide() {
    // Hiding during a closing slide changes nothing: the slide is still moving afterwards, so the
    // buttons stay off until Update finishes it.
    const bool wasMoving = slide_.IsMoving();
    move(slide_.Hide());
    if (wasMoving && !slide_.IsMoving()) setChildButtons(true);
}

void Drawer::AddChild(engine::Component* child) {
    if (!child) return;
    auto* box = child->gameObject().GetComponent<engine::UiRect>();
    if (!box) return;
    children_.push_back({box, {}, false});
    box->anchoredPosition = box->anchoredPosition + slide_.ChildOffsetOnAdd();
}

void Drawer::ClearChildren() {
    children_.clear();
}

void Drawer::Update() {
    if (!slide_.IsMoving()) return;
    // Real time: the pause screen's drawers slide while the game clock stands.
    const DrawerSlide::Step step = slide_.Advance(engine::Time::unscaledDeltaTime());
    move(step.displacement);
    if (step.finished) setChildButtons(true);
}

void Drawer::FollowScreen(float dx) {
    slide_.Shift({dx, 0});
    move({dx, 0});
}

bool Drawer::Holds(const engine::UiRect& box) const {
    for (const Child& child : children_)
        if (child.box.Get() == &box) return true;
    return false;
}

void Drawer::move(engine::Vec2 displacement) {
    if (displacement == engine::Vec2{}) return;
    if (auto* box = gameObject().GetComponent<engine::UiRect>())
        box->anchoredPosition = box->anchoredPosition + displacement;
    // Children are held weakly, so one whose box is gone is skipped and its entry stays until
    // ClearChildren.
    for (const Child& child : children_)
        if (engine::UiRect* box = child.box.Get())
            box->anchoredPosition = box->anchoredPosition + displacement;
}

void Drawer::setChildButtons(bool on) {
    for (Child& child : children_) {
        engine::UiRect* box = child.box.Get();
        if (!box) continue;
        auto* button = box->gameObject().GetComponent<engine::UiButton>();
        if (!button) continue;
        // A switched-off button loses its tint; an unusable one keeps its grey look through the slide
        // and gets its own colour back after it.
        auto* image = box->gameObject().GetComponent<engine::UiImage>();
        if (!on && image && !button->interactable()) {
            // The colour must be saved before the tint is multiplied in, or the slide's end would
            // restore the darkened one.
            child.restingColor = image->color;
            child.tinted = true;
            image->color = image->color * button->colors.disabledColor;
        } else if (on && image && child.tinted) {
            image->color = child.restingColor;
            child.tinted = false;
        }
        button->SetEnabled(on);
    }
}

} // namespace ui
