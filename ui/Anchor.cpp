#include "ui/Anchor.h"

#include <algorithm>
#include <array>

namespace ui {
namespace {

struct AnchorRow {
    std::string_view code;
    AnchorSpec spec;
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

constexpr AnchorSpec kCentre = kAnchors.back().spec;

const AnchorSpec* FindAnchor(std::string_view code) {
    for (const AnchorRow& row : kAnchors)
        if (row.code == code) return &row.spec;
    return nullptr;
}

} // namespace

AnchorSpec AnchorFor(std::string_view code) {
    const AnchorSpec* spec = FindAnchor(code);
    return spec ? *spec : kCentre;
}

bool IsSideAnchor(std::string_view code) {
    const AnchorSpec* spec = FindAnchor(code);
    return spec && spec->insetSign != 0;
}

float GutterOffsetFor(float screenWidth, float screenHeight) {
    if (screenHeight <= 0) return 0;
    return std::max(0.0f, kCanvasHeight * (screenWidth / screenHeight - kWidestLayoutRatio) * 0.5f);
}

Vec2 CanvasSizeFor(float screenWidth, float screenHeight) {
    if (screenHeight <= 0) return {kCanvasHeight * kWidestLayoutRatio, kCanvasHeight};
    return {kCanvasHeight * screenWidth / screenHeight, kCanvasHeight};
}

BoxPlacement PlaceByAnchor(std::string_view code, Vec2 position, Vec2 size, float gutterOffset) {
    const AnchorSpec spec = AnchorFor(code);
    return {spec.point, {position.x + spec.insetSign * gutterOffset, position.y}, size};
}

BoxPlacement PlaceSlider(std::string_view code, Vec2 position, Vec2 size, float gutterOffset) {
    if (code == "UC") return {kCentre.point, position, size};
    return PlaceByAnchor(code, position, size, gutterOffset);
}

BoxPlacement PlaceScrollPanel(std::string_view code, Vec2 position, Vec2 size, float gutterOffset) {
    const AnchorSpec* spec = FindAnchor(code);
    const Vec2 pivot = spec ? spec->point : Vec2{0, 0};
    const float width = IsSideAnchor(code) ? size.x + gutterOffset : size.x;
    return {pivot, position, {width, size.y}};
}

} // namespace ui
