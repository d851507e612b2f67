#include "engine/render/SoftwareDrawContext.h"

#include <cmath>

namespace engine::render {
namespace {
constexpr float Near = 0.01f; // pixels: closer than this counts as equal
}

void SoftwareDrawContext::ClearFrame(Color color) {
    raster_.ResetClip();
    raster_.Clear(color);
}

void SoftwareDrawContext::ApplyClip(const IntRect* clip) {
    if (clip)
        raster_.SetClip(*clip);
    else
        raster_.ResetClip();
}

void SoftwareDrawContext::DrawQuad(TextureId texture, const PixelRect& source, const Vec2 c[4], Color tint) {
    const RasterTexture* image = textures_.Get(texture);
    if (!image) return;
    ++drawCalls;
    const Vec2 &bl = c[0], &br = c[1], &tr = c[2], &tl = c[3];
    IntRect texels{static_cast<int>(std::floor(source.x)), static_cast<int>(std::floor(source.y)),
                   static_cast<int>(std::ceil(source.x + source.w)),
                   static_cast<int>(std::ceil(source.y + source.h))};
    // Unscaled and upright (text, most icons): texel for pixel, at whole pixels, stays sharp.
    bool upright = std::fabs(bl.y - br.y) < Near && std::fabs(tl.y - tr.y) < Near &&
                   std::fabs(bl.x - tl.x) < Near && std::fabs(br.x - tr.x) < Near && br.x > bl.x &&
                   bl.y > tl.y;
    if (upright && std::fabs(br.x - bl.x - source.w) < Near && std::fabs(bl.y - tl.y - source.h) < Near &&
        source.x == std::floor(source.x) && source.y == std::floor(source.y)) {
        raster_.Copy(*image, texels, static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
                     tint);
        return;
    }
    float u0 = source.x, u1 = source.x + source.w, v0 = source.y, v1 = source.y + source.h;
    RasterVertex quad[4] = {{bl.x, bl.y, u0, v1, tint},
                            {br.x, br.y, u1, v1, tint},
                            {tr.x, tr.y, u1, v0, tint},
                            {tl.x, tl.y, u0, v0, tint}};
    // A parallelogram maps the texture linearly as one polygon; any other shape (perspective)
    // is two triangles, as a GPU would draw it.
    Vec2 fourth = br + tl - bl;
    if (std::fabs(fourth.x - tr.x) < 0.5f && std::fabs(fourth.y - tr.y) < 0.5f) {
        raster_.DrawPolygon(quad, 4, image, &texels);
        return;
    }
    RasterVertex first[3] = {quad[0], quad[1], quad[2]}, second[3] = {quad[0], quad[2], quad[3]};
    raster_.DrawPolygon(first, 3, image, &texels);
    raster_.DrawPolygon(second, 3, image, &texels);
}

void SoftwareDrawContext::DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                                        const int* indices, int indexCount) {
    if (vertexCount <= 0) return;
    const RasterTexture* image = texture ? textures_.Get(texture) : nullptr;
    ++drawCalls;
    float tw = image ? static_cast<float>(image->width) : 0,
          th = image ? static_cast<float>(image->height) : 0;
    auto corner = [&](int index) {
        const Vertex& v = vertices[index];
        return RasterVertex{v.position.x, v.position.y, v.uv.x * tw, v.uv.y * th, v.color};
    };
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        RasterVertex triangle[3] = {corner(a), corner(b), corner(c)};
        raster_.DrawPolygon(triangle, 3, image);
    }
}

void SoftwareDrawContext::FillRect(const PixelRect& rect, Color color) {
    ++drawCalls;
    raster_.FillRect(rect.x, rect.y, rect.w, rect.h, color);
}

} // namespace engine::render
