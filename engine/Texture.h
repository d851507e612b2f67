#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Pixels in memory, RGBA with 8 bits a channel, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A texture the renderer draws from. The engine keeps the pixels, so textures can be made
// before any renderer exists (tests, tools) and survive a renderer change.
using TextureId = int; // 0 is no texture

TextureId CreateTexture(Image image, bool smooth = true);
void UpdateTexture(TextureId texture, Image image);
void DestroyTexture(TextureId texture);
int TextureWidth(TextureId texture);
int TextureHeight(TextureId texture);
const Image* TextureImage(TextureId texture);
// Bumped on every update so a renderer knows to upload again.
uint32_t TextureVersion(TextureId texture);
bool TextureSmooth(TextureId texture);
// Bytes of pixels every texture holds (for measurements).
size_t TextureBytes();
// Textures that exist now (for counts in tests and benchmarks).
std::size_t TextureCount();
// Textures destroyed since the last call, so renderers can free their copies.
std::vector<TextureId> TakeDestroyedTextures();

} // namespace engine
