/*
 * Turns a list of world points into a textured ribbon in pixel space. Draw projects the points,
 * measures the length along them, places two vertices on either side of each point, and sends the
 * lot out as indexed triangles.
 */
#include "engine/effects/Strip.h"

#include "engine/effects/PixelScale.h"
#include "engine/effects/WhiteTexture.h"

#include <cmath>

namespace engine::effects {

void Strip::Draw(DrawContext& context, TextureId texture, const Curve& width, float widthMultiplier,
                 const Gradient& color, Color tint) {
    size_t n = points_.size();
    vertices_.clear();
    // The vertices are cleared first, so a ribbon too short to draw also reports no geometry.
    if (n < 2) return;
    PixelScale scale(context);

    pixels_.resize(n);
    lengths_.resize(n);
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        pixels_[i] = context.WorldToPixel(points_[i]);
        // Length is measured in the world, not in pixels, so perspective does not shift the
        // colours: points at 0, 1 and 4 get u = 0, 0.25 and 1.
        if (i > 0) total += Vec3::Distance(points_[i], points_[i - 1]);
        lengths_[i] = total;
    }
    if (total <= 0) return;

    vertices_.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // The ribbon's sides follow the mean direction of the two segments at a point.
        Vec2 prev = pixels_[i > 0 ? i - 1 : i].xy(), next = pixels_[i + 1 < n ? i + 1 : i].xy();
        Vec2 dir = next - prev;
        float len = dir.Length();
        // Where the neighbours coincide on screen there is no direction, and both vertices fall on
        // the centre.
        Vec2 normal = len > 1e-6f ? Vec2{-dir.y / len, dir.x / len} : Vec2{0, 0};
        float u = lengths_[i] / total;
        float half = 0.5f * width.Evaluate(u) * widthMultiplier * scale.At(pixels_[i].z);
        Color c = color.Evaluate(u) * tint;
        Vec2 centre = pixels_[i].xy();
        Vec2 uvTop = texture ? Vec2{u, 0} : Vec2{0.5f, 0.5f},
             uvBottom = texture ? Vec2{u, 1} : Vec2{0.5f, 0.5f};
        vertices_[2 * i] = {centre + normal * half, c, uvTop};
        vertices_[2 * i + 1] = {centre - normal * half, c, uvBottom};
    }
    size_t needed = (n - 1) * 6;
    indices_.resize(needed);
    for (size_t i = 0; i + 1 < n; ++i) {
        int a = static_cast<int>(2 * i);
        int* q = &indices_[i * 6];
        // For i = 1 the triangles are 2, 3, 4 and 3, 5, 4.
        q[0] = a, q[1] = a + 1, q[2] = a + 2, q[3] = a + 1, q[4] = a + 3, q[5] = a + 2;
    }
    context.DrawTriangles(texture ? texture : WhiteTexture(), vertices_.data(),
                          static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(needed));
}

} // namespace engine::effects
