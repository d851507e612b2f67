#pragma once
#include <string>
#include <string_view>

namespace puzzle {

// How the controls are laid out: the three schemes, and the classic scheme's CMYK look that
// the theme with item id 1 brings.
enum class ControlLayoutKind { Balanced, Classic, Cmyk, Modern };

inline constexpr std::string_view kBalancedScheme = "BALANCED";
inline constexpr std::string_view kClassicScheme = "CLASSIC";
inline constexpr std::string_view kModernScheme = "MODERN";
// The theme item whose classic controls take the CMYK layout.
inline constexpr int kCmykThemeItem = 1;

bool IsControlScheme(std::string_view scheme);

struct SchemeChoice {
    std::string scheme; // what the controls behave as
    ControlLayoutKind layout = ControlLayoutKind::Balanced;
    bool known = true; // false: the stored value was not a scheme and "BALANCED" replaces it
};

// The layout for the stored "mobile_control" value and the selected theme item.
SchemeChoice ChooseControlLayout(std::string_view storedScheme, int currentSkin);

} // namespace puzzle
