/*
 * Turns a finger or pointer on one control into a TouchResponse, then carries that response out on
 * the pair. RespondToTouch and RespondToPointer are pure lookups that keep no state, so the caller
 * supplies the phase or press frame each time. ApplyMoves reads the action fields but not the
 * look, which is left to the caller.
 */
#include "puzzle/TouchHandlers.h"

namespace puzzle {

namespace {
using Look = TouchResponse::Look;
using Move = TouchResponse::Move;
using engine::TouchPhase;

// Takes its own copy of the response, so a table entry can be written as one expression with just
// its action named.
TouchResponse pressed(TouchResponse response) {
    response.look = Look::Pressed;
    return response;
}
constexpr TouchResponse kReleased{.look = Look::Released};
} // namespace

TouchResponse RespondToTouch(TouchControl control, TouchPhase phase) {
    if (phase == TouchPhase::Ended) return kReleased;
    // In the phases other than Began and Ended, a resting finger repeats sideways moves as holds,
    // but a rotation or pause is not asked for again.
    const bool began = phase == TouchPhase::Began;
    switch (control) {
    case TouchControl::LeftMove:
        return began ? pressed({.move = Move::Left}) : TouchResponse{.move = Move::LeftHold};
    case TouchControl::RightMove:
        return began ? pressed({.move = Move::Right}) : TouchResponse{.move = Move::RightHold};
    case TouchControl::CcwRotate:
        return began ? pressed({.rotate = +1}) : TouchResponse{};
    case TouchControl::CwRotate:
        return began ? pressed({.rotate = -1}) : TouchResponse{};
    case TouchControl::HardDrop:
        // A finger resting on the hard-drop area after the drop shows it released.
        return began ? pressed({.fullDrop = true}) : kReleased;
    case TouchControl::SoftDrop:
        // Asked for in every frame until the finger lifts, so a finger that slides onto this
        // control starts the soft drop too.
        return pressed({.softDrop = true});
    case TouchControl::Pause:
        return began ? pressed({.pause = true}) : TouchResponse{};
    }
    return {};
}

TouchResponse RespondToPointer(TouchControl control, bool pressFrame) {
    switch (control) {
    case TouchControl::LeftMove:
        return pressFrame ? pressed({.move = Move::Left}) : TouchResponse{.move = Move::LeftHold};
    case TouchControl::RightMove:
        return pressFrame ? pressed({.move = Move::Right}) : TouchResponse{.move = Move::RightHold};
    case TouchControl::CcwRotate:
        return pressFrame ? pressed({.rotate = +1}) : TouchResponse{};
    case TouchControl::CwRotate:
        return pressFrame ? pressed({.rotate = -1}) : TouchResponse{};
    case TouchControl::HardDrop:
        // Unlike a touch, a held pointer leaves the look unchanged here after the press frame.
        return pressFrame ? pressed({.fullDrop = true}) : TouchResponse{};
    case TouchControl::SoftDrop:
        return pressed({.softDrop = true});
    case TouchControl::Pause:
        return pressed({.pause = true});
    }
    return {};
}

// The tables above set one action per response. If several were set, the sideways move and
// rotation would come before the hard drop, so Left with fullDrop shifts the pair and then drops
// it. A false softDrop makes no call, so nothing here ends a soft drop.
void ApplyMoves(const TouchResponse& response, PairCommands& commands) {
    switch (response.move) {
    case Move::Left:
        commands.doLeft();
        break;
    case Move::Right:
        commands.doRight();
        break;
    case Move::LeftHold:
        commands.doLeftHold();
        break;
    case Move::RightHold:
        commands.doRightHold();
        break;
    case Move::None:
        break;
    }
    if (response.rotate != 0) commands.doRotate(response.rotate);
    if (response.fullDrop) commands.doFullDrop();
    if (response.softDrop) commands.softDropOn();
    if (response.pause) commands.doPause();
}

} // namespace puzzle
