#pragma once
#include "engine/render/BandWorkers.h"
#include "engine/render/FrameContext.h"
#include "engine/render/Raster.h"
#include "engine/render/RasterTextureCache.h"

#include <cstdint>
#include <vector>

namespace engine::render {

// Draws with our own rasteriser into a frame in memory: the headless game's renderer. Draws
// are recorded, then the frame is rasterised in horizontal bands of rows shared out among
// threads; every pixel sees the same draws in the same order, so the picture does not depend on
// how many threads drew it.
class SoftwareDrawContext final : public FrameContext {
public:
    explicit SoftwareDrawContext(RasterTextureCache& textures, int threads = BandWorkers::UsableCores());
    // The frame to draw into, `width` pixels a row; call before BeginFrame.
    void SetTarget(Pixel* pixels, int width, int height);

    void ClearFrame(Color color) override;
    void DrawQuad(TextureId texture, const PixelRect& source, const Vec2 corners[4], Color tint) override;
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void FillRect(const PixelRect& rect, Color color) override;
    // Rasterises what the frame recorded where it differs from what the last frame drew: a band
    // of rows that sees the same draws of the same textures keeps its pixels. False when nothing
    // differed.
    bool FinishFrame() override;
    void Invalidate() override { drawn_ = false; }
    // The bands' changed columns, a band running on into the next where they are the same.
    void AddChangedAreas(std::vector<IntRect>& areas) const override;

private:
    struct Command {
        enum class Kind : uint8_t { Polygon, Copy, Fill, Clip, Unclip, Clear };
        Kind kind = Kind::Polygon;
        uint8_t cornerCount = 0;
        bool texelsLimited = false;
        uint32_t firstCorner = 0;
        const RasterTexture* texture = nullptr;
        uint64_t textureSerial = 0; // compared instead of the pointer, which a new texture may reuse
        IntRect rect;               // Polygon: readable texels; Copy: source; Clip: the clip
        int x = 0, y = 0;
        Color color;
        PixelRect area; // Fill
        bool SameAs(const Command& other) const;
    };
    void StartFrame() override;
    void ApplyClip(const IntRect* clip) override;
    void addPolygon(const RasterVertex* corners, int count, const RasterTexture* texture,
                    const IntRect* texels);
    // Leaves out draws that a later opaque draw hides completely, or that their clip hides.
    void dropHidden();
    bool reach(const Command& command, IntRect& bounds) const;
    bool hides(const Command& command, IntRect& area) const;
    void sortIntoBands();
    void drawBand(int band, const IntRect& area);
    void draw(Rasteriser& raster, const Command& command) const;

    RasterTextureCache& textures_;
    Pixel* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    int bands_ = 1;
    std::vector<Command> commands_, drawnCommands_;
    std::vector<RasterVertex> corners_, drawnCorners_;
    bool drawn_ = false; // the target holds what drawnCommands_ draw
    // The part of a band whose draws changed since the last frame (empty when none did).
    IntRect bandChange(int band) const;
    bool columns(const Command& command, const std::vector<RasterVertex>& corners, int& left,
                 int& right) const;
    std::vector<std::vector<uint32_t>> bandCommands_, drawnBandCommands_; // indices into commands_, per band
    std::vector<IntRect> bandDirty_;
    std::vector<IntRect> clipOf_; // per command, while hidden draws are dropped
    std::vector<Command> kept_;
    BandWorkers workers_;
};

} // namespace engine::render
