/*
 * Matches a stored scheme name exactly against the three known names and picks the layout to draw
 * from it; the selected theme item matters for the classic scheme alone.
 */
#include "puzzle/ControlScheme.h"

namespace puzzle {

bool IsControlScheme(std::string_view scheme) {
    return scheme == kBalancedScheme || scheme == kClassicScheme || scheme == kModernScheme;
}

SchemeChoice ChooseControlLayout(std::string_view storedScheme, int currentSkin) {
    if (storedScheme == kModernScheme) return {std::string(kModernScheme), ControlLayoutKind::Modern, true};
    if (storedScheme == kClassicScheme)
        return {std::string(kClassicScheme),
                currentSkin == kCmykThemeItem ? ControlLayoutKind::Cmyk : ControlLayoutKind::Classic, true};
    if (storedScheme == kBalancedScheme)
        return {std::string(kBalancedScheme), ControlLayoutKind::Balanced, true};
    // Any other text, such as "modern" in lower case, plays as balanced with known false.
    return {std::string(kBalancedScheme), ControlLayoutKind::Balanced, false};
}

} // namespace puzzle
