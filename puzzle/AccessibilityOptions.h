#pragma once
#include <string_view>

namespace puzzle {

// The player's accessibility choices, kept in the local store and sent with the preferences:
// the shape marks that tell the elements apart without their colours (on unless turned off),
// reduced flashing (animated void looks hold still; themes leave out full-screen flashes and rapid
// pulses), and the size of the texts of a game in play.
class AccessibilityOptions {
public:
    static constexpr std::string_view kMarksKey = "colorblind_marks";
    static constexpr std::string_view kReducedFlashingKey = "reduced_flashing";
    static constexpr std::string_view kTextSizeKey = "text_size";
    // Text sizes offered, in percent of the game's own.
    static constexpr int kTextSizes[] = {100, 125, 150};

    static bool ColorblindMarks();
    static bool ReducedFlashing();
    static int TextSize();
    // A font size of the game's texts at the chosen text size.
    static int ScaledTextSize(int size);

    // Each stores the choice and sends the preferences of a signed-in player to the server.
    static void SetColorblindMarks(bool on);
    static void SetReducedFlashing(bool on);
    // Takes the nearest offered size.
    static void SetTextSize(int percent);
};

} // namespace puzzle
