#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {

// A font file opened at one pixel size and style, as the platform's font library draws it.
struct FontFace;

// Null on failure, with `error` saying why. `bold` and `italic` ask the library to make those
// styles itself (for a family without a file of its own for them).
FontFace* OpenFontFace(const std::string& file, int pixels, bool bold, bool italic, std::string& error);
void CloseFontFace(FontFace* face);
int FontAscent(const FontFace* face);
int FontLineSkip(const FontFace* face);
// Whether the font has a glyph of its own for the code point (not its "missing" box).
bool HasGlyph(const FontFace* face, uint32_t codepoint);
// Pixels the pen moves after the glyph; false for a glyph the font lacks.
bool GlyphAdvance(const FontFace* face, uint32_t codepoint, int& advance);
// Extra pixels between two glyphs (usually negative or 0).
int GlyphKerning(const FontFace* face, uint32_t previous, uint32_t codepoint);
// The glyph's coverage, one byte a pixel, rows from the top at the font's ascent.
void RenderGlyph(const FontFace* face, uint32_t codepoint, int& width, int& height,
                 std::vector<uint8_t>& coverage);

} // namespace engine::platform
