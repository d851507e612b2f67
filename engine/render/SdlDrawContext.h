#pragma once
#include "engine/render/FrameContext.h"

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::render {

// Uploads engine textures to an SDL renderer. The software renderer gets pre-tinted copies
// instead of colour modulation, which costs it several times more per draw.
class TextureCache {
public:
    void Attach(SDL_Renderer* renderer, bool software);
    void Clear();
    bool software() const { return software_; }
    // Frees the copies of textures the engine has destroyed.
    void ForgetDestroyed();
    SDL_Texture* Get(TextureId texture);
    // The texture ready to draw with this tint (modulated or pre-tinted).
    SDL_Texture* GetTinted(TextureId texture, Color tint);

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
    };
    SDL_Texture* upload(TextureId texture, uint32_t packedTint);
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    std::unordered_map<TextureId, Entry> plain_;
    std::unordered_map<uint64_t, Entry> tinted_;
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
    void StartFrame() override { textures_.ForgetDestroyed(); }
    void ApplyClip(const IntRect* clip) override;
    SDL_Renderer* renderer_;
    TextureCache& textures_;
    std::vector<SDL_Vertex> scratch_;
};

} // namespace engine::render
