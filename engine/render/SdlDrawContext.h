#pragma once
#include "engine/DrawContext.h"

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

class SdlDrawContext final : public DrawContext {
public:
    SdlDrawContext(SDL_Renderer* renderer, TextureCache& textures)
        : renderer_(renderer), textures_(textures) {}
    // Starts a frame of this size; the context's buffers live on from frame to frame.
    void BeginFrame(int width, int height) {
        width_ = width;
        height_ = height;
        drawCalls = 0;
    }

    void BeginCamera(const Camera* camera);
    void BeginOverlay();

    const Camera* camera() const override { return camera_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    Vec3 WorldToPixel(Vec3 world) const override;
    void DrawQuad(TextureId texture, const PixelRect& source, const Vec2 corners[4], Color tint) override;
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void FillRect(const PixelRect& rect, Color color) override;
    void PushClip(const PixelRect& rect) override;
    void PopClip() override;

    long drawCalls = 0;

private:
    void applyClip();
    SDL_Renderer* renderer_;
    TextureCache& textures_;
    int width_ = 0, height_ = 0;
    const Camera* camera_ = nullptr;
    Mat4 viewProjection_;
    float viewportX_ = 0, viewportY_ = 0, viewportW_ = 0, viewportH_ = 0;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
};

} // namespace engine::render
