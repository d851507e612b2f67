#pragma once
#include "engine/render/FrameContext.h"
#include "engine/render/Raster.h"
#include "engine/render/RasterTextureCache.h"

namespace engine::render {

// Draws with our own rasteriser into a frame in memory: the headless game's renderer.
class SoftwareDrawContext final : public FrameContext {
public:
    explicit SoftwareDrawContext(RasterTextureCache& textures) : textures_(textures) {}
    // The frame to draw into, `width` pixels a row; call before BeginFrame.
    void SetTarget(Pixel* pixels, int width, int height) { raster_.SetTarget(pixels, width, height); }

    void ClearFrame(Color color) override;
    void DrawQuad(TextureId texture, const PixelRect& source, const Vec2 corners[4], Color tint) override;
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void FillRect(const PixelRect& rect, Color color) override;

private:
    void ApplyClip(const IntRect* clip) override;
    Rasteriser raster_;
    RasterTextureCache& textures_;
};

} // namespace engine::render
