/*
 * Fixed tables and small sums that turn style names, menu slots and image anchors into looks and
 * positions. Nothing here keeps state or touches a widget; ButtonManager applies the results.
 */
#include "ui/ButtonStyle.h"

namespace ui {
namespace {
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kBlack{0, 0, 0, 1};
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kDefaultGrey{0.25f, 0.25f, 0.25f, 0.5f};
} // namespace

ButtonStyle ButtonStyleFor(std::string_view style) {
    if (style == "PLAY_BUTTON") return {kPlayIconSprite, kWhite, kClear};
    if (style == "BACK_BUTTON") return {kBackArrowSprite, kWhite, kClear, true};
    if (style == "ICON") return {"", kWhite, kClear};
    if (style == "SQUARE") return {kFlatButtonBackgroundSprite, kBlack, kClear};
    if (style == "ROUNDED") return {kRoundedButtonBackgroundSprite, kWhite, kClear};
    if (style == "BLANK") return {"", kClear, kClear};
    if (style == "CIRCLE_LARGE") return {kButtonBackgroundSprite, kBlack, kWhite};
    return {kRoundedButtonBackgroundSprite, kDefaultGrey, kClear};
}

MenuIconPlacement MenuIconPlacementFor(std::string_view side, int slot) {
    // Slot 0 sits at 45 and slot 2 at 2 * 110 + 45 = 265, which leaves 10 units between icons 100
    // high.
    const float y = static_cast<float>(slot) * 110 + 45;
    if (side == "LEFT") return {{25, y}, "LL"};
    return {{-25, y}, "LR"};
}

LabelLayout LabelLayoutForImage(std::string_view pivot, float posX, float posY, float width) {
    if (pivot == "UC") return {true, LabelAlignment::LowerCenter, {0, -posY}, 0};
    if (pivot == "ML") {
        // With posX 10 and width 60 this is 90: the label narrows by 90 and moves right by 45, so
        // its right edge stays put.
        const float narrow = posX + width + 20;
        return {true, LabelAlignment::MiddleLeft, {narrow / 2, 0}, -narrow};
    }
    if (pivot == "CENTER") return {true, LabelAlignment::MiddleCenter, {0, -posY}, 0};
    if (pivot == "MR") {
        // An inset from the right is a negative posX, so -10 and width 60 also give 90.
        const float narrow = width - posX + 20;
        return {true, LabelAlignment::MiddleRight, {-narrow / 2, 0}, -narrow};
    }
    return {};
}

} // namespace ui
