/*
 * Turns a sprite and its renderer settings into textured quads on the draw context. Draw picks the
 * layout for the draw mode and lays out rectangles around the pivot, which is the origin of the
 * object's space. Each rectangle goes with its texture pixels through drawLocalQuad, which flips
 * it, transforms the corners to pixels, widens thin quads and submits it. Texture rows run
 * downwards while local y runs upwards, so the source rectangles are worked out from the bottom
 * edge.
 */
#include "engine/Sprite.h"

namespace engine {
namespace {

struct LocalQuad {
    float x0, y0, x1, y1; // world units in the object's space
    PixelRect source;     // texture pixels
};

// Spreads both cross edges of a quad narrower than `minWidth` pixels to that width about their
// middles, and lowers the alpha by the same share: the quad covers as much colour as before.
void widenThinQuad(Vec3& bl, Vec3& br, Vec3& tr, Vec3& tl, float minWidth, Color& tint) {
    const Vec2 bottom = br.xy() - bl.xy(), top = tr.xy() - tl.xy();
    const float width = 0.5f * (bottom.Length() + top.Length());
    // Written as a negated test so that a NaN width also leaves the quad alone.
    if (!(width < minWidth)) return;
    // edge-on or degenerate quads keep no direction to widen along
    const Vec2 across = bottom.Length() >= top.Length() ? bottom : top;
    // The longer edge gives the direction, so a quad that narrows to a point can still be widened.
    // `half` is then minWidth / 2 long: a quad 0.5 pixels wide with a minimum of 2 reaches 1 pixel
    // to each side of its middles, and its alpha is multiplied by 0.25.
    const float length = across.Length();
    if (length <= 1e-6f) return;
    const Vec2 half = across * (0.5f * minWidth / length);
    const Vec2 bottomMid = (bl.xy() + br.xy()) * 0.5f, topMid = (tl.xy() + tr.xy()) * 0.5f;
    bl = {bottomMid.x - half.x, bottomMid.y - half.y, bl.z};
    br = {bottomMid.x + half.x, bottomMid.y + half.y, br.z};
    tl = {topMid.x - half.x, topMid.y - half.y, tl.z};
    tr = {topMid.x + half.x, topMid.y + half.y, tr.z};
    tint.a *= width / minWidth;
}

// `tint` is a copy, so the alpha lowered for one thin quad does not carry over to the next tile or
// slice.
void drawLocalQuad(DrawContext& context, const Transform& transform, const Sprite& sprite, const LocalQuad& q,
                   const SpriteRenderer& renderer, Color tint) {
    const Mat4& world = transform.LocalToWorld();
    // Negating the coordinates mirrors about the pivot, not the quad's middle: x from -1 to 3
    // becomes 1 to -3. The corners keep their texture coordinates, so the image turns with them.
    float x0 = renderer.flipX ? -q.x0 : q.x0, x1 = renderer.flipX ? -q.x1 : q.x1;
    float y0 = renderer.flipY ? -q.y0 : q.y0, y1 = renderer.flipY ? -q.y1 : q.y1;
    Vec3 bl = context.WorldToPixel(world.MultiplyPointAffine({x0, y0, 0}));
    Vec3 br = context.WorldToPixel(world.MultiplyPointAffine({x1, y0, 0}));
    Vec3 tr = context.WorldToPixel(world.MultiplyPointAffine({x1, y1, 0}));
    Vec3 tl = context.WorldToPixel(world.MultiplyPointAffine({x0, y1, 0}));
    if (renderer.minPixelWidth > 0) widenThinQuad(bl, br, tr, tl, renderer.minPixelWidth, tint);
    if (renderer.material.kind == Material::Kind::Gradient) {
        int tw = TextureWidth(sprite.texture), th = TextureHeight(sprite.texture);
        // Triangles take coordinates as fractions of the texture, unlike DrawQuad, which takes
        // pixels. A texture size of 0 falls back to the full 0 to 1 range instead of dividing by
        // zero.
        float u0 = tw ? q.source.x / tw : 0, u1 = tw ? (q.source.x + q.source.w) / tw : 1;
        float v0 = th ? q.source.y / th : 0, v1 = th ? (q.source.y + q.source.h) / th : 1;
        Color base = renderer.material.colorBase * tint, tip = renderer.material.colorTip * tint;
        Vertex vertices[4] = {{bl.xy(), base, {u0, v1}},
                              {br.xy(), base, {u1, v1}},
                              {tr.xy(), tip, {u1, v0}},
                              {tl.xy(), tip, {u0, v0}}};
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        context.DrawTriangles(sprite.texture, vertices, 4, indices, 6);
        return;
    }
    Vec2 corners[4] = {bl.xy(), br.xy(), tr.xy(), tl.xy()};
    context.DrawQuad(sprite.texture, q.source, corners, tint);
}

} // namespace

void SpriteRenderer::Draw(DrawContext& context) {
    if (!sprite) return;
    const Sprite& s = *sprite;
    Color tint = color * material.color;
    if (tint.a <= 0) return;
    const float ppu = s.pixelsPerUnit;
    Vec2 natural = s.worldSize();

    if (drawMode == SpriteDrawMode::Simple || (drawMode == SpriteDrawMode::Sliced && !s.hasBorder())) {
        // Simple ignores `size`; a sliced sprite without borders has no corners to keep, so it
        // stretches as one quad.
        Vec2 extent = drawMode == SpriteDrawMode::Simple ? natural : size;
        float x0 = -s.pivot.x * extent.x, y0 = -s.pivot.y * extent.y;
        drawLocalQuad(context, transform(), s, {x0, y0, x0 + extent.x, y0 + extent.y, s.rect}, *this, tint);
        return;
    }

    float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
    if (drawMode == SpriteDrawMode::Tiled) {
        // Whole tiles from the lower left; the last row and column are cut.
        for (float y = 0; y < size.y - 1e-4f; y += natural.y)
            for (float x = 0; x < size.x - 1e-4f; x += natural.x) {
                // With tiles 1 wide and a size of 2.5, the widths are 1, 1 and 0.5. The small
                // margin in the loop tests keeps rounding from adding a sliver of a tile.
                float w = std::min(natural.x, size.x - x), h = std::min(natural.y, size.y - y);
                // A cut tile keeps its lower left part, so the source starts h * ppu above the
                // bottom row of the sprite.
                PixelRect src{s.rect.x, s.rect.y + s.rect.h - h * ppu, w * ppu, h * ppu};
                drawLocalQuad(context, transform(), s, {x0 + x, y0 + y, x0 + x + w, y0 + y + h, src}, *this,
                              tint);
            }
        return;
    }

    // Sliced: corners keep their size, edges stretch along one axis, the centre along both.
    float l = s.borderLeft / ppu, r = s.borderRight / ppu, b = s.borderBottom / ppu, t = s.borderTop / ppu;
    // Shrinks all borders by one factor when they do not fit, which keeps the corners in
    // proportion. Left and right borders of 1 in a width of 1 give 0.5 each and a centre of no
    // width. The 1e-6 avoids dividing by zero when an axis has no border.
    float scale = std::min({1.0f, size.x / std::max(l + r, 1e-6f), size.y / std::max(b + t, 1e-6f)});
    l *= scale, r *= scale, b *= scale, t *= scale;
    float xs[4] = {x0, x0 + l, x0 + size.x - r, x0 + size.x};
    float ys[4] = {y0, y0 + b, y0 + size.y - t, y0 + size.y};
    // Uses the unscaled borders, so a shrunken corner still shows its whole piece of the texture.
    float us[4] = {s.rect.x, s.rect.x + s.borderLeft, s.rect.x + s.rect.w - s.borderRight,
                   s.rect.x + s.rect.w};
    // Texture rows run from the top.
    float vs[4] = {s.rect.y + s.rect.h, s.rect.y + s.rect.h - s.borderBottom, s.rect.y + s.borderTop,
                   s.rect.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Drops slices with no area, such as the column of a missing border or a centre
            // squeezed out by the scaling.
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            // `vs` falls as the row rises, so the next entry is the top of the source rectangle.
            PixelRect src{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            drawLocalQuad(context, transform(), s, {xs[col], ys[row], xs[col + 1], ys[row + 1], src}, *this,
                          tint);
        }
}

} // namespace engine
