#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace puzzle {

// The on-screen controls beside the well: six that steer the pair and the pause control.
enum class TouchControl { LeftMove, RightMove, CcwRotate, CwRotate, HardDrop, SoftDrop, Pause };

inline constexpr int kSteeringControlCount = 6;
inline constexpr int kTouchControlCount = 7;

// In the order a touch is compared with them.
inline constexpr std::array<TouchControl, kTouchControlCount> kTouchControls{
    TouchControl::LeftMove, TouchControl::RightMove, TouchControl::CcwRotate, TouchControl::CwRotate,
    TouchControl::HardDrop, TouchControl::SoftDrop,  TouchControl::Pause};

// The scene object's name, which is how a touch finds its control.
std::string_view ControlObjectName(TouchControl control);
std::optional<TouchControl> ControlByObjectName(std::string_view name);

inline constexpr int IndexOf(TouchControl control) {
    return static_cast<int>(control);
}

} // namespace puzzle
