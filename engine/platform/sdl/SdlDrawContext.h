#pragma once
#include "engine/render/FrameContext.h"

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::platform {

using render::FrameContext;
using render::IntRect;

// Uploads engine textures to an SDL renderer; tints are the renderer's colour modulation.
class TextureCache {
public:
    void Attach(SDL_Renderer* renderer);
    void Clear();
    // Frees the copies of textures the engine has destroyed.
    void ForgetDestroyed();
    SDL_Texture* Get(TextureId texture);
    // Every texel opaque white: drawing with it is drawing flat colour.
    bool OpaqueWhite(TextureId texture);
    // The texture ready to draw with this tint.
    SDL_Texture* GetTinted(TextureId texture, Color tint);

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        bool opaqueWhite = false;
    };
    SDL_Texture* upload(TextureId texture);
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<TextureId, Entry> plain_;
};

// Draws with an SDL renderer: the windowed game's accelerated one.
class SdlDrawContext final : public FrameContext {
public:
    SdlDrawContext(SDL_Renderer* renderer, TextureCache& textures)
        : renderer_(renderer), textures_(textures) {}

    void ClearFrame(Color color) override;
    void DrawQuad(TextureId texture, const PixelRect& source, const Vec2 corners[4], Color tint) override;
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void FillRect(const PixelRect& rect, Color color) override;

private:
    // A one-colour quad that is an upright rectangle: SDL fills those without touching a texture
    // or blending per pixel (on the CPU, a textured full-screen quad costs more than the rest of a
    // frame together).
    bool fillInstead(TextureId texture, const Vec2 corners[4], Color color);
    void StartFrame() override { textures_.ForgetDestroyed(); }
    void ApplyClip(const IntRect* clip) override;
    SDL_Renderer* renderer_;
    TextureCache& textures_;
    std::vector<SDL_Vertex> scratch_;
};

} // namespace engine::platform
