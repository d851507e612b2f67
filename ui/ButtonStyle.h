#pragma once
#include "ui/Geometry.h"

#include <string_view>

namespace ui {

// The look a button style gives: background sprite (empty for none), background and outline
// colours, and whether it is the back arrow (no label, always 100 × 100).
struct ButtonStyle {
    std::string_view sprite;
    Rgba background;
    Rgba outline;
    bool isBackButton = false;
};

inline constexpr std::string_view kPlayIconSprite = "Sprites/play_icon";
inline constexpr std::string_view kButtonBackgroundSprite = "Sprites/circle";
inline constexpr std::string_view kRoundedButtonBackgroundSprite = "Sprites/circle_70";
inline constexpr std::string_view kFlatButtonBackgroundSprite = "Sprites/button_square";
inline constexpr std::string_view kBackArrowSprite = "Sprites/back_arrow";
inline constexpr float kBackButtonSize = 100;

// "PLAY_BUTTON", "BACK_BUTTON", "ICON", "SQUARE", "ROUNDED", "BLANK", "CIRCLE_LARGE"; any other
// string (callers pass "DEFAULT") gives the translucent grey rounded button.
ButtonStyle ButtonStyleFor(std::string_view style);

// The colour feedback every button shares: the mouse over a button tints it a cool blue, and a
// press darkens it well below both, so a press reads at a glance.
struct ButtonColors {
    static constexpr Rgba normal{1, 1, 1, 1};
    static constexpr Rgba highlighted{0.8f, 0.9f, 1, 1};
    static constexpr Rgba pressed{0.5f, 0.55f, 0.65f, 1};
    static constexpr Rgba disabled{0.4f, 0.4f, 0.4f, 1};
};

// The side-bar icons: 100 × 100, slot 0 lowest, 110 units per slot.
struct MenuIconPlacement {
    Vec2 position;
    std::string_view anchor;
};
MenuIconPlacement MenuIconPlacementFor(std::string_view side, int slot);

// How a button's label makes room for an image placed inside the button by anchor code. The
// label box is centred on the button; valid is false for codes the layout does not know.
enum class LabelAlignment { LowerCenter, MiddleLeft, MiddleCenter, MiddleRight };
struct LabelLayout {
    bool valid = false;
    LabelAlignment alignment = LabelAlignment::MiddleCenter;
    Vec2 centreOffset;     // added to the label's position
    float widthChange = 0; // added to the label's width
};
LabelLayout LabelLayoutForImage(std::string_view pivotLocation, float posX, float posY, float imageWidth);

} // namespace ui
