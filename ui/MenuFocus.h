#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"

#include <functional>
#include <string>
#include <string_view>

namespace ui {

// Menus without a pointer: a focus moves between the buttons and input fields a player can reach
// on the current screen (shown, interactable, not covered), and a ring shows on the focused one; a
// focused field takes typing at once. Arrows move it
// to the nearest button that way, Tab and Shift+Tab through the buttons and fields in reading
// order (from a field that takes typing too), Enter
// presses it and Escape takes the screen's way back. On a gamepad the d-pad or the stick moves it,
// A presses and B goes back. A mouse
// press or a touch drops the focus and its ring until the next key.
//
// Sliders and a screen's swipe between choices take the focus too: on a focused slider the arrows
// along it (and the d-pad or stick) move its value, the others move on; on a focused swipe Left
// and Right step the choice. The shoulders step the screen's swipe (or the focused slider) from
// anywhere on the screen.
class MenuFocus : public engine::Behaviour {
public:
    enum class Direction { Up, Down, Left, Right, Next, Previous };
    static inline MenuFocus* instance = nullptr;
    // A rounded square ring, and a round one for the round and pill-shaped buttons.
    static constexpr std::string_view kRingSprite = "Sprites/focus_ring";
    static constexpr std::string_view kRoundRingSprite = "Sprites/focus_ring_round";
    // Canvas units the ring stands out around its button.
    static constexpr float kRingMargin = 10;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Each answers whether it did something. A move with no focus yet focuses the first button
    // (the last one for Up, Left and Previous).
    static bool MoveFocus(Direction direction);
    static bool PressFocused();
    // Presses the screen's way back: its back-arrow button, else a button whose key ends in
    // "Back" or "Close".
    static bool GoBack();
    static void ClearFocus();
    // A swipe between choices shown on text `key`: `step` gets -1 for the previous choice and +1
    // for the next, as a swipe right or left would. Screens set it when shown and clear it when
    // hidden.
    static void SetSwipe(std::string_view key, std::function<void(int direction)> step);
    static void ClearSwipe(std::string_view key);
    // The focused button's key, empty when none.
    static std::string FocusedKey();

private:
    static void focus(std::string_view key, engine::GameObject* widget);
    // A step of the focused slider or swipe for an arrow along it, else a move of the focus.
    static void navigate(Direction direction);
    static bool stepScreenSwipe(int direction);
    static void placeRing();
    static bool tabFromField(bool backwards);
    // The keyboard's commands of this frame.
    static void readKeyboard();
    // The gamepad's: d-pad or stick move (repeating while held), A presses, B goes back.
    static void readGamepad();
};

} // namespace ui
