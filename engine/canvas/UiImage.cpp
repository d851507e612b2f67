/*
 * Paints an image into its placed box in one of several ways: stretched, nine-sliced, tiled or
 * partly filled. Paint picks the colour and box, then hands over to one helper, which cuts the box
 * and the sprite's source rectangle into matching parts. Boxes are measured from the lower left
 * while texture rows run from the top, so vertical source coordinates are flipped in each helper
 * that cuts the sprite by height.
 */
#include "engine/UiImage.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Canvas units per sprite pixel: a 100-pixels-per-unit sprite shows one pixel per unit.
float unitsPerPixel(const UiImage& image) {
    // Reads the sprite without a check, so callers must have one. A sprite of 200 pixels per unit
    // with multiplier 1 gives 0.5 canvas units per pixel.
    float ppu = image.sprite->pixelsPerUnit * image.pixelsPerUnitMultiplier;
    return ppu > 0 ? 100.0f / ppu : 1.0f;
}

void drawSliced(const UiPainter& painter, const UiImage& image, const CanvasRect& r, Vec2 scale, Color c) {
    const Sprite& s = *image.sprite;
    float upp = unitsPerPixel(image);
    float l = s.borderLeft * upp * scale.x, rt = s.borderRight * upp * scale.x;
    float b = s.borderBottom * upp * scale.y, t = s.borderTop * upp * scale.y;
    // Borders wider than the box shrink together instead of overlapping.
    float shrink = std::min({1.0f, r.w / std::max(l + rt, 1e-6f), r.h / std::max(b + t, 1e-6f)});
    // One factor for all four borders keeps the corners in proportion. With a box 30 wide and side
    // borders of 20 each, the factor is 30 / 40 = 0.75, so both become 15 and the middle column
    // has no width left. The source borders stay whole and are squeezed into the smaller corners.
    l *= shrink, rt *= shrink, b *= shrink, t *= shrink;
    float xs[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
    float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};
    float us[4] = {s.rect.x, s.rect.x + s.borderLeft, s.rect.x + s.rect.w - s.borderRight,
                   s.rect.x + s.rect.w};
    // Texture rows run from the top.
    float vs[4] = {s.rect.y + s.rect.h, s.rect.y + s.rect.h - s.borderBottom, s.rect.y + s.borderTop,
                   s.rect.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Columns or rows squeezed to nothing are left out, as are those below that have no
            // source pixels to show.
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            if (us[col + 1] - us[col] <= 0 || vs[row] - vs[row + 1] <= 0) continue;
            painter.Quad(s.texture, {us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]},
                         {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, c);
        }
}

void drawTiled(const UiPainter& painter, const UiImage& image, const CanvasRect& r, Vec2 scale, Color c) {
    const Sprite& s = *image.sprite;
    float upp = unitsPerPixel(image);
    float tileW = s.rect.w * upp * scale.x, tileH = s.rect.h * upp * scale.y;
    if (tileW <= 0 || tileH <= 0) return;
    // Tiny tiles in a large box would cost thousands of draws; stretch instead.
    constexpr float MaxTiles = 4096;
    // The product of the two ratios estimates the tile count before any loop starts.
    if ((r.w / tileW) * (r.h / tileH) > MaxTiles) {
        painter.Quad(s.texture, s.rect, r, c);
        return;
    }
    // Tiles are laid from the lower left and the last one on each axis is cut. A box 250 wide with
    // tiles of 100 draws 100, 100 and 50, the last with half of the source width. The small margin
    // stops float error from adding a sliver of a tile at the far edge.
    for (float y = 0; y < r.h - 1e-3f; y += tileH)
        for (float x = 0; x < r.w - 1e-3f; x += tileW) {
            float w = std::min(tileW, r.w - x), h = std::min(tileH, r.h - y);
            float srcW = s.rect.w * w / tileW, srcH = s.rect.h * h / tileH;
            // A tile cut in height keeps its lower part, which is the end of the source rows, so
            // the skipped rows come off the top.
            painter.Quad(s.texture, {s.rect.x, s.rect.y + s.rect.h - srcH, srcW, srcH},
                         {r.x + x, r.y + y, w, h}, c);
        }
}

float startAngle(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Bottom:
        return -Pi / 2;
    case FillOrigin::Right:
        return 0;
    case FillOrigin::Top:
        return Pi / 2;
    case FillOrigin::Left:
        return Pi;
    }
    return 0;
}

// Builds a triangle fan from the centre to the box's outline. Angles are measured as distance
// travelled from the start in the fill's direction, which lets both directions share the same
// comparisons. drawFilled sends only amounts between 0 and 1 here.
void drawRadial(const UiPainter& painter, const UiImage& image, const CanvasRect& r, Color c) {
    float sweep = Clamp01(image.fillAmount) * 2 * Pi;
    float dir = image.fillClockwise ? -1.0f : 1.0f; // canvas y points up: clockwise turns negative
    float start = startAngle(image.fillOrigin);
    float hw = r.w / 2, hh = r.h / 2;
    Vec2 centre = r.center();
    // Where the fill's edge meets the box: at the start, at each corner it passes, at the end.
    float params[8];
    int count = 0;
    params[count++] = 0;
    const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                              std::atan2(-hh, hw)};
    float passed[4];
    int passedCount = 0;
    for (float corner : corners) {
        // fmod keeps the sign of its input, so negative distances are moved up by a full turn. In
        // a square box filled clockwise from the bottom by half, the left corners lie at 3π/4 and
        // π/4, within the sweep of π. The right ones come out at 5π/4 and 7π/4 and are left out.
        float s = std::fmod(dir * (corner - start), 2 * Pi);
        if (s < 0) s += 2 * Pi;
        if (s > 1e-4f && s < sweep - 1e-4f) passed[passedCount++] = s;
    }
    // Corners were tested in a fixed order, not in the order the sweep reaches them. Unsorted, the
    // fan's triangles would fold over each other.
    for (int i = 1; i < passedCount; ++i) // at most four: insertion sort
        for (int j = i; j > 0 && passed[j] < passed[j - 1]; --j)
            std::swap(passed[j], passed[j - 1]);
    for (int i = 0; i < passedCount; ++i)
        params[count++] = passed[i];
    params[count++] = sweep;

    const Sprite* s = image.sprite;
    TextureId texture = s ? s->texture : 0;
    float tw = s ? static_cast<float>(std::max(1, TextureWidth(texture))) : 1;
    float th = s ? static_cast<float>(std::max(1, TextureHeight(texture))) : 1;
    auto vertexAt = [&](Vec2 p) {
        float u = r.w > 0 ? (p.x - r.x) / r.w : 0, v = r.h > 0 ? (p.y - r.y) / r.h : 0;
        Vec2 uv =
            s ? Vec2{(s->rect.x + u * s->rect.w) / tw, (s->rect.y + (1 - v) * s->rect.h) / th} : Vec2{0, 0};
        return Vertex{painter.ToPixel(p), c, uv};
    };
    Vertex vertices[8];
    // The start, up to four corners and the end make six outline points. With the centre that is
    // seven vertices and five triangles, or fifteen indices, which fits both arrays.
    int indices[18];
    int vertexCount = 0, indexCount = 0;
    vertices[vertexCount++] = vertexAt(centre);
    for (int i = 0; i < count; ++i) {
        float a = start + dir * params[i];
        float dx = std::cos(a), dy = std::sin(a);
        // The ray leaves the box at whichever wall it meets first, so the smaller distance wins. A
        // ray nearly parallel to a wall gets a huge distance instead of a division by almost zero.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        vertices[vertexCount++] = vertexAt({centre.x + dx * t, centre.y + dy * t});
        if (i > 0) {
            indices[indexCount++] = 0;
            indices[indexCount++] = vertexCount - 2;
            indices[indexCount++] = vertexCount - 1;
        }
    }
    painter.context().DrawTriangles(texture, vertices, vertexCount, indices, indexCount);
}

void drawFilled(const UiPainter& painter, const UiImage& image, const CanvasRect& r, Color c) {
    float amount = Clamp01(image.fillAmount);
    if (amount <= 0) return;
    if (image.fillMethod == FillMethod::Radial360) {
        // A full circle covers the whole box, so a plain quad does the same job without the fan.
        if (amount >= 1) {
            if (image.sprite)
                painter.Quad(image.sprite->texture, image.sprite->rect, r, c);
            else
                painter.Fill(r, c);
            return;
        }
        drawRadial(painter, image, r, c);
        return;
    }
    CanvasRect part = r;
    PixelRect source = image.sprite ? image.sprite->rect : PixelRect{};
    if (image.fillMethod == FillMethod::Horizontal) {
        // Box and source are cut by the same share, so the picture is revealed, not squashed. At
        // 0.25, a box 200 wide and a source of 64 become 50 and 16; from the right, they also
        // start 150 and 48 further along.
        part.w = r.w * amount;
        float srcW = source.w * amount;
        if (image.fillOrigin == FillOrigin::Right) {
            part.x = r.x + r.w - part.w;
            source.x += source.w - srcW;
        }
        source.w = srcW;
    } else {
        part.h = r.h * amount;
        float srcH = source.h * amount;
        if (image.fillOrigin == FillOrigin::Top)
            part.y = r.y + r.h - part.h; // the top rows of the texture come first
        else
            source.y += source.h - srcH;
        source.h = srcH;
    }
    if (image.sprite)
        painter.Quad(image.sprite->texture, source, part, c);
    else
        painter.Fill(part, c);
}
} // namespace

CanvasRect UiImage::drawnRect(const CanvasRect& box) const {
    if (!preserveAspect || !sprite || sprite->rect.w <= 0 || sprite->rect.h <= 0 || box.w <= 0 || box.h <= 0)
        return box;
    float aspect = sprite->rect.w / sprite->rect.h;
    CanvasRect r = box;
    // The spare room is shared out by the pivot. A square sprite in a 200 by 100 box is drawn 100
    // wide, and a pivot of 0.5 moves it 50 to the right.
    Vec2 p = rect() ? rect()->pivot : Vec2{0.5f, 0.5f};
    if (box.w / box.h > aspect) {
        r.w = box.h * aspect;
        r.x += (box.w - r.w) * p.x;
    } else {
        r.h = box.w / aspect;
        r.y += (box.h - r.h) * p.y;
    }
    return r;
}

void UiImage::Paint(const UiPainter& painter, const UiPlacement& at, const UiPaintStyle& style) {
    Color c = style.silhouette ? style.color : drawColor();
    if (c.a <= 0) return;
    CanvasRect box = at.rect();
    box.x += style.offset.x;
    box.y += style.offset.y;
    if (box.w <= 0 || box.h <= 0) return;
    // Filled goes first because it copes with a missing sprite itself. The slicing and tiling
    // helpers do not, so they must stay below the sprite check.
    if (type == ImageType::Filled) {
        drawFilled(painter, *this, drawnRect(box), c);
        return;
    }
    if (!sprite) {
        painter.Fill(box, c);
        return;
    }
    if (type == ImageType::Sliced && sprite->hasBorder()) {
        drawSliced(painter, *this, box, at.scale, c);
    } else if (type == ImageType::Tiled) {
        drawTiled(painter, *this, box, at.scale, c);
    } else {
        // A sliced image whose sprite has no border ends up here too and stretches over the whole
        // box, whatever preserveAspect says.
        CanvasRect r = type == ImageType::Simple ? drawnRect(box) : box;
        painter.Quad(sprite->texture, sprite->rect, r, c);
    }
}

} // namespace engine
