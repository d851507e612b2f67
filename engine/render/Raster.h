#pragma once
#include "engine/Math.h"
#include "engine/render/IntRect.h"

#include <cstdint>
#include <vector>

namespace engine::render {

// One pixel of the frame or of a texture: bytes R, G, B, A in memory (a little-endian word).
using Pixel = uint32_t;

// A texture as the rasteriser samples it: colours premultiplied by alpha, so that filtering
// has no dark fringes and blending needs no division.
struct RasterTexture {
    int width = 0, height = 0;
    bool smooth = true;
    bool opaqueWhite = false; // every texel opaque white: drawing with it is drawing flat colour
    bool opaque = false;      // every texel opaque: an opaque draw of it hides what lies below
    uint64_t serial = 0;      // new for every texture made: equal serials, equal texels
    // The texels that are not fully transparent lie inside (empty: none); outside every texel is
    // 0, so a sample that reads only those adds nothing and is not drawn. The whole plane where
    // it is not known.
    IntRect live{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    std::vector<Pixel> texels;
};

// Premultiplies straight-alpha RGBA bytes.
RasterTexture MakeRasterTexture(const uint8_t* rgba, int width, int height, bool smooth);

// A corner of a convex polygon.
struct RasterVertex {
    float x = 0, y = 0; // frame pixels, origin at the top left
    float u = 0, v = 0; // texture pixels
    Color color;        // straight alpha; multiplies the texture
    bool operator==(const RasterVertex&) const = default;
};

// Draws into a frame of pixels with SDL's blend rule (source over, alpha too): polygons with
// colour interpolated across them, bilinear or nearest texture sampling, and clipping. A pixel is
// covered when its centre is inside, with the left and top edges inclusive, so polygons sharing
// an edge cover each pixel once.
class Rasteriser {
public:
    void SetTarget(Pixel* pixels, int width, int height);
    // The part of the target this rasteriser may touch (a band of the frame drawn by one
    // thread, or the part of it that changed); clips are cut to it. The whole target by default.
    // Every pixel inside comes out as it would with no limit.
    void SetLimit(const IntRect& limit);
    // Limits drawing to the rectangle (within the limit). An empty rectangle hides everything.
    void SetClip(const IntRect& clip);
    void ResetClip() { SetClip({0, 0, width_, height_}); }

    // Fills the clip rectangle, ignoring blending.
    void Clear(Color color);
    void FillRect(float x, float y, float w, float h, Color color);
    // A convex polygon of 3 to 8 corners, clockwise or not. `texels` limits where the texture is
    // read (a frame of a sprite sheet must not bleed into its neighbours); null: all of it.
    void DrawPolygon(const RasterVertex* corners, int count, const RasterTexture* texture,
                     const IntRect* texels = nullptr);
    // A texture drawn without scaling at whole pixels: the sharp path for text.
    void Copy(const RasterTexture& texture, const IntRect& source, int x, int y, Color tint);

private:
    Pixel* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    IntRect limit_, clip_;
    // Where a span's values would start with no limit: a limit that cuts a span starts it later
    // by whole steps from there, so its pixels get the values they get without it.
    int stepFromX_ = 0;
};

} // namespace engine::render
