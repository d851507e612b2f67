/*
 * Finds the run of digits after an optional sign and copies it with commas put in; the sign and
 * whatever follows the digits carry over untouched.
 */
#include "ui/NumberText.h"

namespace ui {

std::string WithThousandsSeparators(std::string_view number) {
    std::size_t start = (!number.empty() && (number[0] == '-' || number[0] == '+')) ? 1 : 0;
    std::size_t end = start;
    while (end < number.size() && number[end] >= '0' && number[end] <= '9')
        ++end;
    if (end == start) return std::string(number);
    std::string text(number.substr(0, start));
    const std::size_t digits = end - start;
    for (std::size_t i = 0; i < digits; ++i) {
        // For "48210" the comma falls at i = 2, where 5 - 2 = 3 digits remain.
        if (i > 0 && (digits - i) % 3 == 0) text += ',';
        text += number[start + i];
    }
    text += number.substr(end);
    return text;
}

} // namespace ui
