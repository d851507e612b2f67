/*
 * Maps each touch control to its object name and back; the reverse lookup runs the forward switch
 * for each candidate, so the names stand in one place.
 */
#include "puzzle/TouchControl.h"

namespace puzzle {

std::string_view ControlObjectName(TouchControl control) {
    switch (control) {
    case TouchControl::LeftMove:
        return "leftMoveButton";
    case TouchControl::RightMove:
        return "rightMoveButton";
    case TouchControl::CcwRotate:
        return "ccwRotateButton";
    case TouchControl::CwRotate:
        return "cwRotateButton";
    case TouchControl::HardDrop:
        return "hardDropButton";
    case TouchControl::SoftDrop:
        return "softDropButton";
    case TouchControl::Pause:
        return "pauseButton";
    }
    return {};
}

std::optional<TouchControl> ControlByObjectName(std::string_view name) {
    // A control missing from kTouchControls would not be found here, even if the switch names it.
    for (TouchControl control : kTouchControls)
        if (ControlObjectName(control) == name) return control;
    return std::nullopt;
}

} // namespace puzzle
