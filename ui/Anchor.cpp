/*
 * Turns anchor codes into box placements on a canvas of fixed height, whose width follows the
 * screen's shape. On screens wider than the widest layout, GutterOffsetFor gives the surplus on
 * each side, and the Place functions use it to shift side-anchored boxes inward or to widen
 * panels.
 */
#include "ui/Anchor.h"

#include <algorithm>
#include <array>

namespace ui {
namespace {

struct AnchorRow {
    std::string_view code;
    AnchorRule rule;
};

constexpr std::array<AnchorRow, 9> kAnchors{{
    {"LL", {{0, 0}, +1}},
    {"UL", {{0, 1}, +1}},
    {"LR", {{1, 0}, -1}},
    {"UR", {{1, 1}, -1}},
    {"MR", {{1, 0.5f}, -1}},
    {"ML", {{0, 0.5f}, +1}},
    {"UC", {{0.5f, 1}, 0}},
    {"LC", {{0.5f, 0}, 0}},
    {"CENTER", {{0.5f, 0.5f}, 0}},
}};

// Reads the last row, so CENTER must stay at the end of the table.
constexpr AnchorRule kCentre = kAnchors.back().rule;

const AnchorRule* FindAnchor(std::string_view code) {
    for (const AnchorRow& row : kAnchors)
        if (row.code == code) return &row.rule;
    return nullptr;
}

} // namespace

AnchorRule AnchorFor(std::string_view code) {
    const AnchorRule* rule = FindAnchor(code);
    return rule ? *rule : kCentre;
}

bool IsSideAnchor(std::string_view code) {
    const AnchorRule* rule = FindAnchor(code);
    return rule && rule->insetSign != 0;
}

float GutterOffsetFor(float screenWidth, float screenHeight) {
    if (screenHeight <= 0) return 0;
    // Half the surplus width: a ratio 0.2 over the limit gives a tenth of the canvas height.
    // Narrower screens give 0.
    return std::max(0.0f, kCanvasHeight * (screenWidth / screenHeight - kWidestLayoutRatio) * 0.5f);
}

Vec2 CanvasSizeFor(float screenWidth, float screenHeight) {
    if (screenHeight <= 0) return {kCanvasHeight * kWidestLayoutRatio, kCanvasHeight};
    return {kCanvasHeight * screenWidth / screenHeight, kCanvasHeight};
}

BoxPlacement PlaceByAnchor(std::string_view code, Vec2 position, Vec2 size, float gutterOffset) {
    const AnchorRule rule = AnchorFor(code);
    // With an offset of 40, LL at x = 10 moves to 50 and LR at -10 to -50.
    return {rule.point, {position.x + rule.insetSign * gutterOffset, position.y}, size};
}

BoxPlacement PlaceSlider(std::string_view code, Vec2 position, Vec2 size, float gutterOffset) {
    if (code == "UC") return {kCentre.point, position, size};
    return PlaceByAnchor(code, position, size, gutterOffset);
}

BoxPlacement PlaceScrollPanel(std::string_view code, Vec2 position, Vec2 size, float gutterOffset) {
    const AnchorRule* rule = FindAnchor(code);
    // Unknown codes fall back to the LL corner here, not the centre.
    const Vec2 pivot = rule ? rule->point : Vec2{0, 0};
    const float width = IsSideAnchor(code) ? size.x + gutterOffset : size.x;
    return {pivot, position, {width, size.y}};
}

} // namespace ui
