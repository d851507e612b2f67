#pragma once
#include "engine/RichText.h"
#include "engine/Texture.h"
#include "engine/UiText.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::canvas {

// Everything that decides how a text looks once laid out.
struct TextRequest {
    std::string text;
    std::string font; // resource path
    int fontSize = 14;
    float pixelsPerUnit = 1;
    FontStyle style = FontStyle::Normal;
    int horizontalAlign = 0; // 0 left, 1 centre, 2 right
    int wrapWidth = 0;       // pixels; 0 for no wrapping
    int maxHeight = 0;       // pixels; 0 lets lines overflow the box
    float lineSpacing = 1;
    bool rich = true;
    uint32_t rgb = 0xFFFFFFFF; // 0xRRGGBBAA with alpha 255
    std::string Key() const;
};

struct TextLine {
    float x = 0, top = 0, width = 0, height = 0;
    std::string plain; // in reading order
    std::string drawn; // the same characters in the order they stand from left to right
};

struct PlacedGlyph {
    uint32_t codepoint;
    void* font; // the platform's font face
    float x, baseline;
    uint32_t color; // 0xRRGGBBAA
    bool mark;      // a combining mark, drawn on the glyph before it
};

// A laid-out text in pixels, with its texture made on first use.
struct TextBlock {
    int width = 0, height = 0; // of the lines
    std::vector<TextLine> lines;
    // Where a caret stands before each visible character, and after the last (pixels from the
    // block's top left).
    struct CaretStop {
        float x = 0, top = 0, height = 0;
    };
    std::vector<CaretStop> caretStops;
    std::vector<PlacedGlyph> glyphs; // until rasterised
    TextureId texture = 0, silhouette = 0;
    int imageWidth = 0, imageHeight = 0;
    bool rasterised = false;
    ~TextBlock();
};

// The shared layout for a request: texts that look the same share one block and one texture.
std::shared_ptr<TextBlock> AcquireText(const TextRequest& request);
// Makes the block's texture (once).
void Rasterise(TextBlock& block);
// A white copy keeping only coverage, for outlines (made once).
TextureId Silhouette(TextBlock& block);

bool Drawable(const std::string& font, uint32_t codepoint);

long LayoutCount();
long RasterCount();

} // namespace engine::canvas
