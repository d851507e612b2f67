/*
 * Wraps SDL_ttf behind an opaque handle, so callers measure and draw glyphs without seeing SDL
 * types. OpenFontFace starts the library on first use and hands out a face the caller owns and
 * must give to CloseFontFace; the other functions read through that face and need it non-null.
 */
#include "engine/platform/FontFace.h"

#include <SDL_ttf.h>

namespace engine::platform {

struct FontFace {
    TTF_Font* font = nullptr;
};

FontFace* OpenFontFace(const std::string& file, int pixels, bool bold, bool italic, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = "cannot start the font library: " + std::string(TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    if (!font) {
        error = TTF_GetError();
        return nullptr;
    }
    // Set once here, so the later metrics and renderings of this face share the same style and
    // hinting.
    TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return new FontFace{font};
}

void CloseFontFace(FontFace* face) {
    if (!face) return;
    TTF_CloseFont(face->font);
    delete face;
}

int FontAscent(const FontFace* face) {
    return TTF_FontAscent(face->font);
}

int FontLineSkip(const FontFace* face) {
    return TTF_FontLineSkip(face->font);
}

bool HasGlyph(const FontFace* face, uint32_t codepoint) {
    return TTF_GlyphIsProvided32(face->font, codepoint) != 0;
}

bool GlyphAdvance(const FontFace* face, uint32_t codepoint, int& advance) {
    // The library reports the glyph's bounding box as well; only the advance is passed on.
    int minx, maxx, miny, maxy;
    return TTF_GlyphMetrics32(face->font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0;
}

int GlyphKerning(const FontFace* face, uint32_t previous, uint32_t codepoint) {
    return TTF_GetFontKerningSizeGlyphs32(face->font, previous, codepoint);
}

void RenderGlyph(const FontFace* face, uint32_t codepoint, int& width, int& height,
                 std::vector<uint8_t>& coverage) {
    // Cleared first, so a failed rendering leaves a 0x0 glyph with no coverage.
    width = height = 0;
    coverage.clear();
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face->font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    // A known format puts alpha in the top byte of each word. The text is drawn in white, so alpha
    // alone holds the coverage: 0x80FFFFFF gives 0x80.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return;
    width = argb->w;
    height = argb->h;
    coverage.resize(static_cast<size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Surface rows may be padded, so they are stepped by pitch, while `coverage` is packed: at
        // width 5, x = 3 in row 2 goes to index 13.
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            coverage[static_cast<size_t>(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

} // namespace engine::platform
