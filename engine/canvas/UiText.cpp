/*
 * Lays out text through the canvas text engine, keeps the resulting block, and answers size, line
 * and caret queries from it as well as painting it. Queries and painting meet in block(), which
 * asks for a new block only when the text version, pixel size, limits, colour or a style setting
 * has changed. Blocks are measured in pixels and boxes in canvas units, so results are divided by
 * the pixels per unit and then multiplied by the placement's scale. The preferred sizes ask for
 * blocks of their own and leave the kept one in place.
 */
#include "engine/UiText.h"

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Time.h"
#include "engine/canvas/TextEngine.h"

#include <cmath>

namespace engine {
namespace {
// Alignments count along rows of three, so value 5 gives column 5 % 3 = 2 (right) and row 5 / 3 =
// 1 (middle).
int horizontalOf(TextAlignment a) {
    return static_cast<int>(a) % 3;
}
int verticalOf(TextAlignment a) {
    return static_cast<int>(a) / 3; // 0 upper, 1 middle, 2 lower
}
// Pixels per canvas unit. Without a canvas it comes from the screen height, held to at least 1
// because callers divide by the result.
float canvasScale(const UiText& text) {
    if (Canvas* canvas = Canvas::Of(text.gameObject())) return canvas->scaleFactor();
    return static_cast<float>(std::max(1, Device::ScreenHeight())) / Canvas::ReferenceHeight;
}
constexpr double CaretBlinkSeconds = 0.53;
} // namespace

// The kept block is not copied, so a copy lays out its own on first use, and its caret starts
// hidden.
UiText::UiText(const UiText& other)
    : Cloneable<UiText, UiGraphic>(other), font(other.font), fontSize(other.fontSize),
      fontStyle(other.fontStyle), alignment(other.alignment), horizontalOverflow(other.horizontalOverflow),
      verticalOverflow(other.verticalOverflow), lineSpacing(other.lineSpacing), richText(other.richText),
      showCaret(false), text_(other.text_) {}

UiText::~UiText() = default;

void UiText::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    // The version stands for the text in the layout key, which spares comparing whole strings on
    // each use.
    ++version_;
}

bool UiText::settingsChanged() const {
    return settings_.fontSize != fontSize || settings_.fontStyle != fontStyle ||
           settings_.alignment != alignment || settings_.horizontalOverflow != horizontalOverflow ||
           settings_.verticalOverflow != verticalOverflow || settings_.lineSpacing != lineSpacing ||
           settings_.richText != richText || settings_.font != font;
}

// The 0.01 saves a pixel lost to float error: 99.995 becomes 100, not 99. The floor of 1 matters
// because block() uses 0 to mean no limit.
int UiText::pixelWidth(float units, float pixelsPerUnit) {
    return std::max(1, static_cast<int>(std::floor(units * pixelsPerUnit + 0.01f)));
}

// Only the box's size counts here. The reference is good until a later call replaces the block.
canvas::TextBlock& UiText::block(float pixelsPerUnit, const CanvasRect& box) {
    Key key;
    // Sizes are compared in 1/64 pixel steps: 20 units at scale 1.5 give 1920.
    key.pixelSize = static_cast<int>(std::lround(fontSize * pixelsPerUnit * 64));
    key.wrapWidth = horizontalOverflow == HorizontalOverflow::Wrap ? pixelWidth(box.w, pixelsPerUnit) : 0;
    key.maxHeight = verticalOverflow == VerticalOverflow::Truncate ? pixelWidth(box.h, pixelsPerUnit) : 0;
    key.rgb = rgbKey();
    key.version = version_;
    if (block_ && key == key_ && !settingsChanged()) return *block_;
    block_ = acquire(pixelsPerUnit, key.wrapWidth, key.maxHeight);
    key_ = key;
    // Must be stored along with the key, or settingsChanged() would stay true and each call would
    // acquire again.
    settings_ = Settings{font,        fontSize, fontStyle, alignment, horizontalOverflow, verticalOverflow,
                         lineSpacing, richText};
    return *block_;
}

// Alpha is fixed at 1 so that a fade does not force a new block; Paint applies the real alpha as a
// tint.
uint32_t UiText::rgbKey() const {
    Color c = drawColor();
    return Color{c.r, c.g, c.b, 1}.Packed();
}

// Vertical alignment is left out of the request, since it only moves the finished block, in
// blockOrigin().
std::shared_ptr<canvas::TextBlock> UiText::acquire(float pixelsPerUnit, int wrapWidth, int maxHeight) const {
    canvas::TextRequest request;
    request.text = text_;
    request.font = font;
    request.fontSize = fontSize;
    request.pixelsPerUnit = pixelsPerUnit;
    request.style = fontStyle;
    request.horizontalAlign = horizontalOf(alignment);
    request.wrapWidth = wrapWidth;
    request.maxHeight = maxHeight;
    request.lineSpacing = lineSpacing;
    request.rich = richText;
    request.rgb = rgbKey();
    return canvas::AcquireText(request);
}

canvas::TextBlock& UiText::blockForRect() {
    UiRect* r = rect();
    Vec2 size = r ? r->size() : Vec2{0, 0};
    return block(canvasScale(*this), CanvasRect{0, 0, size.x, size.y});
}

// Gives the block's lower left corner within a y-up box. For a box 100 high and a block 40 high, y
// is 60, 30 or 0 for upper, middle and lower; a block taller than the box gives a negative y when
// aligned to the top.
Vec2 UiText::blockOrigin(const canvas::TextBlock& b, const CanvasRect& box, float ppu) const {
    float w = static_cast<float>(b.width) / ppu, h = static_cast<float>(b.height) / ppu;
    int hAlign = horizontalOf(alignment), vAlign = verticalOf(alignment);
    float x = hAlign == 0 ? 0 : hAlign == 1 ? (box.w - w) / 2 : box.w - w;
    float y = vAlign == 0 ? box.h - h : vAlign == 1 ? (box.h - h) / 2 : 0;
    return {x, y};
}

float UiText::preferredWidth() {
    float ppu = canvasScale(*this);
    return static_cast<float>(acquire(ppu, 0, 0)->width) / ppu;
}

// Depends on the current width when wrapping, so the width must be settled first. Truncation is
// ignored, giving the height the full text needs.
float UiText::preferredHeight() {
    UiRect* r = rect();
    float width = r ? r->size().x : 0;
    float ppu = canvasScale(*this);
    int wrap = horizontalOverflow == HorizontalOverflow::Wrap ? pixelWidth(width, ppu) : 0;
    return static_cast<float>(acquire(ppu, wrap, 0)->height) / ppu;
}

int UiText::lineCount() {
    return static_cast<int>(blockForRect().lines.size());
}

std::string UiText::lineText(int line) {
    const auto& lines = blockForRect().lines;
    return line >= 0 && line < static_cast<int>(lines.size()) ? lines[line].plain : std::string();
}

bool UiText::CanDraw(std::string_view font, uint32_t codepoint) {
    return canvas::Drawable(std::string(font), codepoint);
}

std::string UiText::lineDrawnText(int line) {
    const auto& lines = blockForRect().lines;
    return line >= 0 && line < static_cast<int>(lines.size()) ? lines[line].drawn : std::string();
}

CanvasRect UiText::textRect() {
    UiRect* r = rect();
    if (!r) return {};
    UiPlacement at = r->placement();
    CanvasRect box = at.rect();
    float ppu = canvasScale(*this);
    const canvas::TextBlock& b = block(ppu, CanvasRect{0, 0, at.size.x, at.size.y});
    Vec2 origin = blockOrigin(b, CanvasRect{0, 0, at.size.x, at.size.y}, ppu);
    return {box.x + origin.x * at.scale.x, box.y + origin.y * at.scale.y, b.width / ppu * at.scale.x,
            b.height / ppu * at.scale.y};
}

CanvasRect UiText::drawnBounds(const UiPlacement& at, float ppu) {
    CanvasRect box = at.rect();
    // Text both wrapped and truncated is taken to stay within the box, so no layout is needed.
    if (verticalOverflow == VerticalOverflow::Truncate && horizontalOverflow == HorizontalOverflow::Wrap)
        return box;
    CanvasRect local{0, 0, at.size.x, at.size.y};
    const canvas::TextBlock& b = block(ppu, local);
    Vec2 origin = blockOrigin(b, local, ppu);
    CanvasRect text{box.x + origin.x * at.scale.x, box.y + origin.y * at.scale.y,
                    std::max(b.width, b.imageWidth) / ppu * at.scale.x, b.height / ppu * at.scale.y};
    // The caret of an empty entry shows in the box.
    float x0 = std::min(box.x, text.x), y0 = std::min(box.y, text.y);
    float x1 = std::max(box.x + box.w, text.x + text.w), y1 = std::max(box.y + box.h, text.y + text.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Returns an index into the block's caret stops, or -1 without a rect.
int UiText::CaretIndexAt(Vec2 point) {
    CanvasRect r = textRect();
    UiRect* box = rect();
    if (!box) return -1;
    const canvas::TextBlock& b = blockForRect();
    Vec2 scale = box->placement().scale;
    float ppu = canvasScale(*this);
    // Block pixels from its top left.
    float px = scale.x != 0 ? (point.x - r.x) / scale.x * ppu : 0;
    // Canvas y runs up and block y runs down, so the distance is taken from the text's top edge.
    float py = scale.y != 0 ? (r.y + r.h - point.y) / scale.y * ppu : 0;
    // The line under the point (the first or last when above or below the text).
    float lineTop = b.caretStops.front().top;
    // With line tops 0, 20 and 40, a point at 25 picks 20.
    for (const auto& line : b.lines)
        if (py >= line.top) lineTop = line.top;
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < b.caretStops.size(); ++i) {
        const auto& stop = b.caretStops[i];
        // The exact comparison relies on stops carrying the same top value as their line.
        if (stop.top != lineTop) continue;
        float distance = std::fabs(stop.x - px);
        if (best < 0 || distance < bestDistance) best = static_cast<int>(i), bestDistance = distance;
    }
    return best;
}

void UiText::Paint(const UiPainter& painter, const UiPlacement& at, const UiPaintStyle& style) {
    Color c = drawColor();
    if ((style.silhouette ? style.color.a : c.a) <= 0) return;
    // The painter's scale decides the pixel size here; if it differs from canvasScale(), the block
    // is acquired again.
    float ppu = painter.scale();
    CanvasRect local{0, 0, at.size.x, at.size.y};
    canvas::TextBlock& b = block(ppu, local);
    CanvasRect box = at.rect();
    Vec2 origin = blockOrigin(b, local, ppu);
    // Whole pixels keep unscaled text crisp.
    float left = box.x + origin.x * at.scale.x + style.offset.x;
    float top = box.y + (origin.y + b.height / ppu) * at.scale.y + style.offset.y;
    if (at.scale == Vec2{1, 1}) {
        left = std::round(left * ppu) / ppu;
        top = std::round(top * ppu) / ppu;
    }
    if (!b.lines.empty() && b.width > 0) {
        // Has to come before the texture and image size are read below.
        canvas::Rasterise(b);
        TextureId texture = style.silhouette ? canvas::Silhouette(b) : b.texture;
        if (texture) {
            float w = b.imageWidth / ppu * at.scale.x, h = b.imageHeight / ppu * at.scale.y;
            // Ordinary text already has its colour in the texture, so only alpha is applied; a
            // silhouette takes its whole colour from the style.
            Color tint = style.silhouette ? style.color : Color{1, 1, 1, c.a};
            painter.Quad(texture,
                         PixelRect{0, 0, static_cast<float>(b.imageWidth), static_cast<float>(b.imageHeight)},
                         CanvasRect{left, top - h, w, h}, tint);
        }
    }
    // Shown for the first half of each 1.06 second cycle: at 1.3 s the remainder is 0.24, so it is
    // visible. It sits outside the text branch so that an empty entry still shows a caret.
    if (showCaret && !style.silhouette &&
        std::fmod(Time::unscaledTime(), 2 * CaretBlinkSeconds) < CaretBlinkSeconds) {
        float caretWidth = std::max(1.0f, std::round(ppu * 1.5f)) / ppu;
        size_t last = b.caretStops.size() - 1;
        // A negative index or one past the end puts the caret at the last stop, so the block must
        // have at least one.
        const auto& stop =
            b.caretStops[caretIndex < 0 || static_cast<size_t>(caretIndex) > last ? last : caretIndex];
        float x = left + stop.x / ppu * at.scale.x;
        float caretTop = top - stop.top / ppu * at.scale.y, lineH = stop.height / ppu * at.scale.y;
        if (b.lines.empty()) { // truncated to nothing: a caret in the box's first line
            int vAlign = verticalOf(alignment);
            caretTop = vAlign == 0   ? box.y + box.h
                       : vAlign == 1 ? box.y + (box.h + lineH) / 2
                                     : box.y + lineH;
        }
        painter.Fill(CanvasRect{x, caretTop - lineH, caretWidth, lineH}, c);
    }
}

long UiText::LayoutCount() {
    return canvas::LayoutCount();
}
long UiText::RasterCount() {
    return canvas::RasterCount();
}

} // namespace engine
