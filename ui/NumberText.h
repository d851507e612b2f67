#pragma once
#include <string>
#include <string_view>

namespace ui {

// A number as a player reads it: the whole part grouped in thousands with commas ("48210" becomes
// "48,210", "-1234.5" becomes "-1,234.5"). Text that does not start with a number comes back as it is.
std::string WithThousandsSeparators(std::string_view number);

} // namespace ui
