#pragma once
#include "engine/UiGraphic.h"

#include <memory>
#include <string>

namespace engine {

// Where a text sits in its box.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class VerticalOverflow { Truncate, Overflow };
enum class HorizontalOverflow { Wrap, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldItalic };

namespace canvas {
struct TextBlock;
}

// A text in its box, with inline rich-text tags (see ParseRichText), word wrap, nine
// alignments and vertical overflow or truncation. A text is laid out and rasterised only when
// its content, size, colour or box width changes; drawing an unchanged text reuses one texture.
// Alpha changes do not rasterise again.
class UiText : public Cloneable<UiText, UiGraphic> {
public:
    static constexpr const char* DefaultFont = "DefaultAssets/SanFrancisco";

    UiText() = default;
    UiText(const UiText& other);
    UiText& operator=(const UiText&) = delete;
    ~UiText() override;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);

    // Resource path of the font ("DefaultAssets/SanFrancisco"); a "<path>-Bold" file beside it
    // serves bold text when it exists.
    std::string font = DefaultFont;
    int fontSize = 14; // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1;
    bool richText = true;
    // A blinking caret (input fields show it while focused) before the visible character of this
    // index (tags do not count), or after the last one when the index is negative or past the end.
    bool showCaret = false;
    int caretIndex = -1;

    // The size the whole text needs in canvas units: unwrapped width, and height when wrapped
    // to the box's width.
    float preferredWidth();
    float preferredHeight();
    // The lines shown after wrapping and truncation, and each one's text without tags.
    int lineCount();
    std::string lineText(int line);
    // The same characters in the order they are drawn from left to right (differs from the
    // reading order where a line holds right-to-left text).
    std::string lineDrawnText(int line);
    // Where the laid-out text lies on the canvas (it may pass the box when overflowing).
    CanvasRect textRect();
    // The caret index nearest to a canvas point (for placing an input field's caret).
    int CaretIndexAt(Vec2 canvasPoint);

    void Paint(const UiPainter& painter, const UiPlacement& placement, const UiPaintStyle& style) override;
    CanvasRect drawnBounds(const UiPlacement& placement, float pixelsPerUnit) override;

    // Whether a character has a glyph in the font (a resource path) or in the fallback font
    // the engine draws missing characters from; one without shows as a box.
    static bool CanDraw(std::string_view font, uint32_t codepoint);

    // Texts laid out and rasterised since start (for benchmarks and tests).
    static long LayoutCount();
    static long RasterCount();

private:
    struct Key {
        int pixelSize = 0, wrapWidth = 0, maxHeight = 0;
        uint32_t rgb = 0;
        uint64_t version = 0;
        bool operator==(const Key&) const = default;
    };
    // The laid-out text for this box at this scale, made again only when something changed.
    canvas::TextBlock& block(float pixelsPerUnit, const CanvasRect& box);
    canvas::TextBlock& blockForRect();
    std::shared_ptr<canvas::TextBlock> acquire(float pixelsPerUnit, int wrapWidth, int maxHeight) const;
    uint32_t rgbKey() const;
    static int pixelWidth(float units, float pixelsPerUnit);
    // Lower-left corner of the laid-out text in the box, in canvas units.
    Vec2 blockOrigin(const canvas::TextBlock& block, const CanvasRect& box, float pixelsPerUnit) const;

    std::string text_;
    uint64_t version_ = 1;
    struct Settings {
        std::string font;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAlignment alignment = TextAlignment::UpperLeft;
        HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
        VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
        float lineSpacing = 1;
        bool richText = true;
        bool operator==(const Settings&) const = default;
    };
    bool settingsChanged() const;
    Key key_;
    Settings settings_;
    std::shared_ptr<canvas::TextBlock> block_;
};

} // namespace engine
