/*
 * Records a frame's draws as commands and paints them all at the end, redrawing only the pixels
 * that may differ from the frame before. FinishFrame first drops draws hidden by later opaque
 * ones, then lists for each 32-row band the commands that reach it, compares those lists with the
 * last frame's to find the changed columns, and rasterises just these, on worker threads when
 * there is much to do. The last frame's commands, corners and band lists are kept for that
 * comparison, so the target must keep its pixels between frames, and a new one needs SetTarget.
 */
#include "engine/render/SoftwareDrawContext.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {
// Used by DrawQuad to decide that edges are level and sizes unscaled despite float rounding.
constexpr float Near = 0.01f; // pixels: closer than this counts as equal
// Rows a band: many more bands than threads even out frames whose busy part is in one place,
// and each band walks only the draws that reach it.
constexpr int BandHeight = 32;

// The rows a draw may touch, as floats (any value, NaN included) cut to the bands there are.
void bandsBetween(float top, float bottom, int bandCount, int& first, int& last) {
    // The value is clamped while still a float, because converting one too large for an int is
    // undefined. With 23 bands, y = 100 gives 3.125 and so band 3, and y = 1e20 gives band 22.
    auto band = [bandCount](float y) {
        if (!(y > 0)) return 0; // also NaN
        return static_cast<int>(std::min(y / BandHeight, static_cast<float>(bandCount - 1)));
    };
    // One row is added on both sides so that rounding at an edge can't leave out a band. A draw
    // from 95.5 to 130 looks at 94.5 and 131 and is listed in bands 2 to 4. A draw wholly above
    // the frame lands in band 0, where the rasteriser clips it away.
    first = band(top - 1);
    last = band(bottom + 1);
}
} // namespace

// The thread count is brought into 1 to 8, so zero or a negative number still gives one.
SoftwareDrawContext::SoftwareDrawContext(RasterTextureCache& textures, int threads)
    : textures_(textures), workers_(std::clamp(threads, 1, 8)) {}

// Keeps the pointer without copying, so the pixels must outlive their use here. Clearing drawn_
// makes the next FinishFrame repaint everything, since nothing is known about what the new target
// holds.
void SoftwareDrawContext::SetTarget(Pixel* pixels, int width, int height) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    drawn_ = false;
    // Rounds up so that a partial last band counts: height 720 gives 751 / 32 = 23 bands, the last
    // covering rows 704 to 719. At least one band exists even at height 0, which keeps bandCount -
    // 1 from going negative in bandsBetween.
    bands_ = std::max(1, (height + BandHeight - 1) / BandHeight);
    bandCommands_.assign(static_cast<size_t>(bands_), {});
    drawnBandCommands_.assign(static_cast<size_t>(bands_), {});
    bandDirty_.assign(static_cast<size_t>(bands_), IntRect{});
}

// Discards whatever was recorded but not finished. The drawn lists stay, because they still
// describe what the target shows.
void SoftwareDrawContext::StartFrame() {
    textures_.ForgetDestroyed();
    commands_.clear();
    corners_.clear();
}

// Clear fills only the clip rectangle, so an Unclip goes before it to make the fill reach the
// whole frame.
void SoftwareDrawContext::ClearFrame(Color color) {
    Command unclip;
    unclip.kind = Command::Kind::Unclip;
    commands_.push_back(unclip);
    Command clear;
    clear.kind = Command::Kind::Clear;
    clear.color = color;
    commands_.push_back(clear);
}

// Clips are recorded among the draws and replayed in order, since painting happens later and
// separately in each band. The rectangle is copied, so the caller's pointer need not last.
void SoftwareDrawContext::ApplyClip(const IntRect* clip) {
    Command command;
    command.kind = clip ? Command::Kind::Clip : Command::Kind::Unclip;
    if (clip) command.rect = *clip;
    commands_.push_back(command);
}

// The corners of all polygons share one array, and a command stores an index into it, because a
// pointer would break when the array grows.
void SoftwareDrawContext::addPolygon(const RasterVertex* corners, int count, const RasterTexture* texture,
                                     const IntRect* texels) {
    Command command;
    command.kind = Command::Kind::Polygon;
    command.cornerCount = static_cast<uint8_t>(count);
    command.firstCorner = static_cast<uint32_t>(corners_.size());
    command.texture = texture;
    // 0 stands for no texture and can't match a real one from the cache, whose serials start at 1.
    command.textureSerial = texture ? texture->serial : 0;
    command.texelsLimited = texels != nullptr;
    if (texels) command.rect = *texels;
    corners_.insert(corners_.end(), corners, corners + count);
    commands_.push_back(command);
}

bool SoftwareDrawContext::Command::SameAs(const Command& o) const {
    // Textures are compared by serial and not by pointer: the previous frame's pointers may refer
    // to copies freed since, and a new copy could even reuse the address. Polygon corners are not
    // compared here, as firstCorner may differ between frames for an equal polygon; bandChange
    // compares the corners themselves.
    return kind == o.kind && cornerCount == o.cornerCount && texelsLimited == o.texelsLimited &&
           textureSerial == o.textureSerial && rect == o.rect && x == o.x && y == o.y && color == o.color &&
           area == o.area;
}

// Finds the columns a command may touch, with a column to spare on both sides. The corners are
// passed in because bandChange asks about commands of this frame and of the last, each with its
// own array. False means the columns can't be bounded and the whole band must be redrawn.
bool SoftwareDrawContext::columns(const Command& c, const std::vector<RasterVertex>& corners, int& left,
                                  int& right) const {
    float from = 0, to = 0;
    switch (c.kind) {
    case Command::Kind::Polygon:
        from = to = corners[c.firstCorner].x;
        for (int k = 1; k < c.cornerCount; ++k) {
            from = std::min(from, corners[c.firstCorner + k].x);
            to = std::max(to, corners[c.firstCorner + k].x);
        }
        break;
    case Command::Kind::Copy:
        from = static_cast<float>(c.x);
        to = static_cast<float>(c.x) + static_cast<float>(c.rect.x1 - c.rect.x0);
        break;
    case Command::Kind::Fill:
        from = c.area.x;
        to = c.area.x + c.area.w;
        break;
    default:
        return false; // clips and clears reach every column
    }
    // The limits also keep the conversions to int below in range.
    if (!(from > -1e6f && to < 1e6f)) return false; // also NaN
    left = static_cast<int>(std::floor(from)) - 1;
    right = static_cast<int>(std::ceil(to)) + 1;
    return true;
}

// Returns the part of a band to redraw, empty if nothing changed. Commands are compared pairwise
// by their place in the band's two lists, so one draw added or removed changes the length and
// costs the whole band.
IntRect SoftwareDrawContext::bandChange(int band) const {
    IntRect whole{0, band * BandHeight, width_, std::min(height_, (band + 1) * BandHeight)};
    if (!drawn_) return whole;
    const auto& now = bandCommands_[static_cast<size_t>(band)];
    const auto& before = drawnBandCommands_[static_cast<size_t>(band)];
    if (now.size() != before.size()) return whole;
    // A pixel that no changed draw reaches, as it was or as it is, sees the same draws as before.
    int left = width_, right = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        // The indices differ in meaning: now points into this frame's commands, before into the
        // last frame's.
        const Command &a = commands_[now[i]], &b = drawnCommands_[before[i]];
        bool same = a.SameAs(b) && (a.kind != Command::Kind::Polygon ||
                                    std::equal(corners_.begin() + a.firstCorner,
                                               corners_.begin() + a.firstCorner + a.cornerCount,
                                               drawnCorners_.begin() + b.firstCorner));
        if (same) continue;
        int l0, r0, l1, r1;
        // Both the old and the new place count, since the old one must be painted over. A fill
        // moved from columns 100-110 to 105-115 gives 99 to 111 and 104 to 116, so columns 99 to
        // 116 are redrawn. A changed clip or clear has no column bounds and takes the whole band.
        if (!columns(a, corners_, l0, r0) || !columns(b, drawnCorners_, l1, r1)) return whole;
        left = std::min({left, l0, l1});
        right = std::max({right, r0, r1});
    }
    left = std::max(left, 0);
    right = std::min(right, width_);
    // No difference was found, or the changes lie wholly off the sides of the frame.
    if (left >= right) return IntRect{};
    return IntRect{left, whole.y0, right, whole.y1};
}

namespace {
// Rectangles that don't meet give one whose end lies before its start, so callers test the result
// with Empty.
IntRect intersect(const IntRect& a, const IntRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
// Touching edges count as inside, so a rectangle is inside itself.
bool inside(const IntRect& inner, const IntRect& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}
// Coordinates far inside what an int holds (false for NaN too).
bool sane(float v) {
    return v > -1e7f && v < 1e7f;
}
} // namespace

// Every pixel a draw may change, with a pixel to spare all round.
bool SoftwareDrawContext::reach(const Command& c, IntRect& bounds) const {
    // False means that the reach is unknown or, for clips, that the command paints nothing itself
    // but affects later draws. dropHidden keeps both kinds.
    switch (c.kind) {
    case Command::Kind::Polygon: {
        const RasterVertex* p = &corners_[c.firstCorner];
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (int k = 1; k < c.cornerCount; ++k) {
            x0 = std::min(x0, p[k].x), x1 = std::max(x1, p[k].x);
            y0 = std::min(y0, p[k].y), y1 = std::max(y1, p[k].y);
        }
        if (!sane(x0) || !sane(x1) || !sane(y0) || !sane(y1)) return false;
        bounds = {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                  static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
        return true;
    }
    case Command::Kind::Copy: {
        // Only texels that exist are copied, so the source is cut to the texture before its size
        // is taken. A source wholly outside gives a negative size, which becomes 0 and so an empty
        // reach.
        int w = std::min(c.rect.x1, c.texture->width) - std::max(c.rect.x0, 0);
        int h = std::min(c.rect.y1, c.texture->height) - std::max(c.rect.y0, 0);
        bounds = {c.x, c.y, c.x + std::max(w, 0), c.y + std::max(h, 0)};
        return true;
    }
    case Command::Kind::Fill:
        if (!sane(c.area.x) || !sane(c.area.y) || !sane(c.area.x + c.area.w) || !sane(c.area.y + c.area.h))
            return false;
        bounds = {static_cast<int>(std::floor(c.area.x)) - 1, static_cast<int>(std::floor(c.area.y)) - 1,
                  static_cast<int>(std::ceil(c.area.x + c.area.w)) + 1,
                  static_cast<int>(std::ceil(c.area.y + c.area.h)) + 1};
        return true;
    case Command::Kind::Clear:
        bounds = {0, 0, width_, height_};
        return true;
    default:
        return false;
    }
}

// The pixels a draw surely paints opaque, whatever lay there: an opaque fill or clear, or an
// opaque texture (or none) in opaque colours on an upright rectangle. Only whole pixels inside
// its edges (every pixel whose centre is inside is drawn), so how an edge pixel is decided never
// matters.
bool SoftwareDrawContext::hides(const Command& c, IntRect& area) const {
    switch (c.kind) {
    case Command::Kind::Clear:
        area = {0, 0, width_, height_};
        return true;
    case Command::Kind::Fill:
        if (c.color.a < 1 || !sane(c.area.x) || !sane(c.area.y) || !sane(c.area.x + c.area.w) ||
            !sane(c.area.y + c.area.h))
            return false;
        // Rounds inwards, the opposite of reach, since claiming too much would drop draws that
        // still show. A fill from 10.3 to 20.7 claims columns 11 to 19, though it also paints
        // column 10, whose centre is at 10.5.
        area = {static_cast<int>(std::ceil(c.area.x)), static_cast<int>(std::ceil(c.area.y)),
                static_cast<int>(std::floor(c.area.x + c.area.w)),
                static_cast<int>(std::floor(c.area.y + c.area.h))};
        return !area.Empty();
    case Command::Kind::Copy:
        if (c.color.a < 1 || !c.texture->opaque) return false;
        // A copy lands on whole pixels, so its reach needs no rounding inwards.
        return reach(c, area) && !area.Empty();
    case Command::Kind::Polygon: {
        if (c.cornerCount != 4 || (c.texture && !c.texture->opaque)) return false;
        const RasterVertex* p = &corners_[c.firstCorner];
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (int k = 0; k < 4; ++k) {
            if (p[k].color.a < 1) return false;
            x0 = std::min(x0, p[k].x), x1 = std::max(x1, p[k].x);
            y0 = std::min(y0, p[k].y), y1 = std::max(y1, p[k].y);
        }
        if (!sane(x0) || !sane(x1) || !sane(y0) || !sane(y1)) return false;
        int corners = 0; // an upright rectangle has a corner at each pair of extremes
        for (int k = 0; k < 4; ++k) {
            if ((p[k].x != x0 && p[k].x != x1) || (p[k].y != y0 && p[k].y != y1)) return false;
            // Numbers the corner 0 to 3, adding 1 for right and 2 for bottom, and sets that bit.
            // Four different corners give 1 + 2 + 4 + 8 = 15; a repeated corner or a rectangle
            // without width or height leaves a bit unset.
            corners |= 1 << ((p[k].x == x0 ? 0 : 1) + (p[k].y == y0 ? 0 : 2));
        }
        if (corners != 15) return false;
        area = {static_cast<int>(std::ceil(x0)), static_cast<int>(std::ceil(y0)),
                static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1))};
        return !area.Empty();
    }
    default:
        return false;
    }
}

// Removes commands that can't affect the picture, before they are sorted, compared or drawn.
// Corners of dropped polygons stay in corners_, so the firstCorner of the others remains right.
void SoftwareDrawContext::dropHidden() {
    const IntRect frame{0, 0, width_, height_};
    // The second pass runs backwards and can't follow clip changes as it goes, so the clip in
    // force at each command is worked out forwards first.
    clipOf_.resize(commands_.size());
    IntRect clip = frame;
    for (size_t i = 0; i < commands_.size(); ++i) {
        if (commands_[i].kind == Command::Kind::Clip) clip = intersect(commands_[i].rect, frame);
        if (commands_[i].kind == Command::Kind::Unclip) clip = frame;
        clipOf_[i] = clip;
    }
    // From the last draw back: a draw whose reach lies inside what a later draw hides leaves no
    // trace in the picture. A few of the largest hidden areas are enough (backdrops, panels).
    constexpr int MaxCovers = 8;
    IntRect covers[MaxCovers];
    int coverCount = 0;
    auto size = [](const IntRect& r) { return static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0); };
    kept_.clear();
    for (size_t n = commands_.size(); n-- > 0;) {
        const Command& c = commands_[n];
        IntRect bounds;
        bool drop = false;
        if (reach(c, bounds)) {
            // Cutting to the clip lets a large draw count as hidden when only its visible part is
            // covered, and drops at once a draw that is wholly clipped or off the frame.
            bounds = intersect(bounds, clipOf_[n]);
            drop = bounds.Empty();
            // One cover must hold the whole draw; two that hide it only together don't count,
            // which keeps a draw but never loses one.
            for (int k = 0; k < coverCount && !drop; ++k)
                drop = inside(bounds, covers[k]);
        }
        if (drop) continue;
        // A command becomes a cover only after its own test, so it can't hide itself.
        kept_.push_back(c);
        IntRect hidden;
        if (!hides(c, hidden)) continue;
        hidden = intersect(hidden, clipOf_[n]);
        if (hidden.Empty()) continue;
        // With all slots taken, a new area replaces the smallest cover, and only if it is larger.
        // Forgetting a cover merely keeps some draws that could have gone.
        int slot = coverCount < MaxCovers ? coverCount++ : -1;
        if (slot < 0) {
            slot = 0;
            for (int k = 1; k < MaxCovers; ++k)
                if (size(covers[k]) < size(covers[slot])) slot = k;
            if (size(covers[slot]) >= size(hidden)) continue;
        }
        covers[slot] = hidden;
    }
    // The commands were gathered last to first, and blending and clips depend on their order.
    std::reverse(kept_.begin(), kept_.end());
    std::swap(commands_, kept_);
}

// Paints the recorded frame and returns whether any pixels were redrawn. Hidden draws go first, as
// the band lists hold indices into the shortened command list. The changed areas stay in
// bandDirty_ for AddChangedAreas until the next call or a new target.
bool SoftwareDrawContext::FinishFrame() {
    if (!pixels_) return false;
    dropHidden();
    sortIntoBands();
    // Most of a frame in play, and all of a still screen, draws what the last frame drew there:
    // those pixels are already there. Only the columns of a band that changed draws reach are
    // drawn again.
    int dirty = 0;
    long dirtyPixels = 0;
    for (int band = 0; band < bands_; ++band) {
        const IntRect& area = bandDirty_[static_cast<size_t>(band)] = bandChange(band);
        dirty += area.Empty() ? 0 : 1;
        dirtyPixels += area.Empty() ? 0 : static_cast<long>(area.x1 - area.x0) * (area.y1 - area.y0);
    }
    if (dirty > 0) {
        // Bands share no rows, each has its own Rasteriser, and the commands are only read, so
        // bands can be drawn at the same time and in any order.
        auto band = [this](int index) {
            const IntRect& area = bandDirty_[static_cast<size_t>(index)];
            if (!area.Empty()) drawBand(index, area);
        };
        // A small change is drawn sooner here than the helpers wake up for it.
        constexpr long FewPixels = 48 * 1024;
        // The limit is 49152 pixels: at a width of 1280, one full band (40960) is drawn here and
        // two (81920) go to the workers.
        if (dirtyPixels < FewPixels) {
            for (int index = 0; index < bands_; ++index)
                band(index);
        } else {
            workers_.Run(bands_, band);
        }
    }
    drawn_ = true;
    // The three lists move together, since the band lists index the commands and the commands
    // index the corners. Swapping also keeps the allocated memory for the next frame.
    std::swap(commands_, drawnCommands_);
    std::swap(corners_, drawnCorners_);
    std::swap(bandCommands_, drawnBandCommands_);
    commands_.clear();
    corners_.clear();
    // Must come after the drawing, because it frees texture copies that this frame's commands may
    // still point to.
    textures_.EndFrame();
    return dirty > 0;
}

// Appends the areas redrawn by the last FinishFrame, joining neighbouring bands with equal
// columns. Bands 3 and 4, both changed in columns 99 to 116, give one rectangle of rows 96 to 160.
void SoftwareDrawContext::AddChangedAreas(std::vector<IntRect>& areas) const {
    size_t first = areas.size();
    for (const IntRect& area : bandDirty_) {
        if (area.Empty()) continue;
        // Only areas added by this call are extended, never those the caller already had in the
        // list.
        if (areas.size() > first) {
            IntRect& last = areas.back();
            if (last.x0 == area.x0 && last.x1 == area.x1 && last.y1 == area.y0) {
                last.y1 = area.y1;
                continue;
            }
        }
        areas.push_back(area);
    }
}

// Lists each command in the bands its rows reach. Going through the commands in order keeps every
// band's list in drawing order, so a band can be replayed alone.
void SoftwareDrawContext::sortIntoBands() {
    for (auto& list : bandCommands_)
        list.clear();
    for (uint32_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        float top = 0, bottom = static_cast<float>(height_);
        switch (c.kind) {
        case Command::Kind::Polygon: {
            const RasterVertex* corners = &corners_[c.firstCorner];
            top = bottom = corners[0].y;
            for (int k = 1; k < c.cornerCount; ++k) {
                top = std::min(top, corners[k].y);
                bottom = std::max(bottom, corners[k].y);
            }
            break;
        }
        case Command::Kind::Copy:
            top = static_cast<float>(c.y);
            bottom = static_cast<float>(c.y) + static_cast<float>(c.rect.y1 - c.rect.y0);
            break;
        case Command::Kind::Fill:
            top = c.area.y;
            bottom = c.area.y + c.area.h;
            break;
        case Command::Kind::Clip:
        case Command::Kind::Unclip:
        case Command::Kind::Clear:
            // Clips and clears keep the full height set above, since a band without them would
            // draw its later commands under the wrong clip.
            break; // every band
        }
        int first = 0, last = 0;
        bandsBetween(top, bottom, bands_, first, last);
        for (int band = first; band <= last; ++band)
            bandCommands_[static_cast<size_t>(band)].push_back(i);
    }
}

// Replays the band's whole list, unchanged draws too, because blending in the changed columns
// needs everything below and above. The limit keeps all of it within the area.
void SoftwareDrawContext::drawBand(int band, const IntRect& area) {
    Rasteriser raster;
    raster.SetTarget(pixels_, width_, height_);
    raster.SetLimit(area);
    for (uint32_t index : bandCommands_[static_cast<size_t>(band)])
        draw(raster, commands_[index]);
}

void SoftwareDrawContext::draw(Rasteriser& raster, const Command& c) const {
    switch (c.kind) {
    case Command::Kind::Polygon:
        raster.DrawPolygon(&corners_[c.firstCorner], c.cornerCount, c.texture,
                           c.texelsLimited ? &c.rect : nullptr);
        break;
    case Command::Kind::Copy:
        raster.Copy(*c.texture, c.rect, c.x, c.y, c.color);
        break;
    case Command::Kind::Fill:
        raster.FillRect(c.area.x, c.area.y, c.area.w, c.area.h, c.color);
        break;
    case Command::Kind::Clip:
        raster.SetClip(c.rect);
        break;
    case Command::Kind::Unclip:
        raster.ResetClip();
        break;
    case Command::Kind::Clear:
        raster.Clear(c.color);
        break;
    }
}

// Records a textured quad given as bottom left, bottom right, top right, top left, with y growing
// downwards. It becomes a plain copy where that gives the same picture, else one polygon or two
// triangles. A texture without an image records nothing and isn't counted.
void SoftwareDrawContext::DrawQuad(TextureId texture, const PixelRect& source, const Vec2 c[4], Color tint) {
    const RasterTexture* image = textures_.Get(texture);
    if (!image) return;
    ++drawCalls;
    const Vec2 &bl = c[0], &br = c[1], &tr = c[2], &tl = c[3];
    // Rounded outwards so that partly used texels can be read: a source from 10.5 to 18.5 allows
    // texels 10 to 18.
    IntRect texels{static_cast<int>(std::floor(source.x)), static_cast<int>(std::floor(source.y)),
                   static_cast<int>(std::ceil(source.x + source.w)),
                   static_cast<int>(std::ceil(source.y + source.h))};
    // Unscaled and upright (text, most icons): texel for pixel, at whole pixels, stays sharp.
    bool upright = std::fabs(bl.y - br.y) < Near && std::fabs(tl.y - tr.y) < Near &&
                   std::fabs(bl.x - tl.x) < Near && std::fabs(br.x - tr.x) < Near && br.x > bl.x &&
                   bl.y > tl.y;
    // A mirrored quad fails the upright test and a source starting between texels fails here; both
    // are drawn as polygons, which can interpolate.
    if (upright && std::fabs(br.x - bl.x - source.w) < Near && std::fabs(bl.y - tl.y - source.h) < Near &&
        source.x == std::floor(source.x) && source.y == std::floor(source.y)) {
        Command copy;
        copy.kind = Command::Kind::Copy;
        copy.texture = image;
        copy.textureSerial = image->serial;
        copy.rect = texels;
        copy.x = static_cast<int>(std::lround(tl.x));
        copy.y = static_cast<int>(std::lround(tl.y));
        copy.color = tint;
        commands_.push_back(copy);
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
    // With corners (0,10), (10,10) and (2,0) for bottom left, bottom right and top left, the
    // expected top right is (12,0). Up to half a pixel away still counts as a parallelogram.
    if (std::fabs(fourth.x - tr.x) < 0.5f && std::fabs(fourth.y - tr.y) < 0.5f) {
        addPolygon(quad, 4, image, &texels);
        return;
    }
    // Both triangles contain the diagonal from bottom left to top right, so the rasteriser's edge
    // rule covers its pixels once.
    RasterVertex first[3] = {quad[0], quad[1], quad[2]}, second[3] = {quad[0], quad[2], quad[3]};
    addPolygon(first, 3, image, &texels);
    addPolygon(second, 3, image, &texels);
}

namespace {
// Position, texture place and colour must match exactly, as a difference in any of them would make
// a seam along the edge.
bool samePlace(const RasterVertex& a, const RasterVertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}

// Two triangles that share an edge and make a convex quad with the same linear colours and
// texture positions as the two would have: drawn as one polygon, half the setup and rows.
bool mergeIntoQuad(const RasterVertex (&first)[3], const RasterVertex (&second)[3], RasterVertex (&quad)[4]) {
    for (int shared = 0; shared < 3; ++shared) {
        // first's edge (shared+1, shared+2) against every pairing of second's corners.
        const RasterVertex &apex = first[shared], &e0 = first[(shared + 1) % 3],
                           &e1 = first[(shared + 2) % 3];
        for (int k = 0; k < 3; ++k) {
            const RasterVertex &s0 = second[k], &s1 = second[(k + 1) % 3], &other = second[(k + 2) % 3];
            if (!((samePlace(s0, e0) && samePlace(s1, e1)) || (samePlace(s0, e1) && samePlace(s1, e0))))
                continue;
            // The shared edge becomes the diagonal, with the two corners off it facing each other,
            // so the four run around the outline.
            quad[0] = apex, quad[1] = e0, quad[2] = other, quad[3] = e1;
            float turn = 0;
            for (int i = 0; i < 4; ++i) {
                const RasterVertex &a = quad[i], &b = quad[(i + 1) % 4], &c = quad[(i + 2) % 4];
                float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
                // Turns must all go the same way; a zero turn means three corners in line and is
                // refused too. The last turn checked equals the area computed below, so the
                // divisions there can't be by zero.
                if (cross == 0 || (turn != 0 && (cross > 0) != (turn > 0))) return false;
                turn = cross;
            }
            // The fourth corner must lie on the first triangle's planes of colour and texture.
            float area = (e0.x - apex.x) * (e1.y - apex.y) - (e1.x - apex.x) * (e0.y - apex.y);
            // wb and wc place the fourth corner as steps along the first triangle's two edges from
            // apex. For apex (0,0), e0 (10,0), e1 (0,10) and other (10,10), the area is 100 and
            // both are 1, so u values of 0, 10 and 0 predict 10.
            float wb = ((other.x - apex.x) * (e1.y - apex.y) - (e1.x - apex.x) * (other.y - apex.y)) / area;
            float wc = ((e0.x - apex.x) * (other.y - apex.y) - (other.x - apex.x) * (e0.y - apex.y)) / area;
            auto predicted = [&](float a, float b, float c) { return a + (b - a) * wb + (c - a) * wc; };
            auto near = [](float want, float got, float tolerance) {
                return std::fabs(want - got) <= tolerance;
            };
            // Texture places may be off by a hundredth of a texel and colours by about half a step
            // of 1/255.
            return near(predicted(apex.u, e0.u, e1.u), other.u, 0.01f) &&
                   near(predicted(apex.v, e0.v, e1.v), other.v, 0.01f) &&
                   near(predicted(apex.color.r, e0.color.r, e1.color.r), other.color.r, 0.002f) &&
                   near(predicted(apex.color.g, e0.color.g, e1.color.g), other.color.g, 0.002f) &&
                   near(predicted(apex.color.b, e0.color.b, e1.color.b), other.color.b, 0.002f) &&
                   near(predicted(apex.color.a, e0.color.a, e1.color.a), other.color.a, 0.002f);
        }
    }
    return false;
}
} // namespace

// Records an indexed triangle list, joining two consecutive triangles into a quad where possible.
// Without an image the polygons are drawn in their vertex colours alone.
void SoftwareDrawContext::DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                                        const int* indices, int indexCount) {
    if (vertexCount <= 0) return;
    const RasterTexture* image = texture ? textures_.Get(texture) : nullptr;
    ++drawCalls;
    float tw = image ? static_cast<float>(image->width) : 0,
          th = image ? static_cast<float>(image->height) : 0;
    auto corner = [&](int index) {
        const Vertex& v = vertices[index];
        // Texture positions come as fractions of the texture and are stored in texels: 0.5 on a
        // width of 64 becomes 32.
        return RasterVertex{v.position.x, v.position.y, v.uv.x * tw, v.uv.y * th, v.color};
    };
    auto triangleAt = [&](int i, RasterVertex(&out)[3]) {
        // Also false past the end of the list, so asking for the triangle after the last one is
        // fine. A triangle with an index outside the vertices is skipped and the rest are still
        // drawn.
        if (i + 2 >= indexCount) return false;
        for (int k = 0; k < 3; ++k) {
            int index = indices[i + k];
            if (index < 0 || index >= vertexCount) return false;
            out[k] = corner(index);
        }
        return true;
    };
    RasterVertex first[3], second[3], quad[4];
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (!triangleAt(i, first)) continue;
        if (triangleAt(i + 3, second) && mergeIntoQuad(first, second, quad)) {
            addPolygon(quad, 4, image, nullptr);
            // Together with the loop's own step this moves on by six indices, past both triangles.
            i += 3;
            continue;
        }
        addPolygon(first, 3, image, nullptr);
    }
}

// The edges stay fractional here; the rasteriser decides which pixels they cover.
void SoftwareDrawContext::FillRect(const PixelRect& rect, Color color) {
    ++drawCalls;
    Command fill;
    fill.kind = Command::Kind::Fill;
    fill.area = rect;
    fill.color = color;
    commands_.push_back(fill);
}

} // namespace engine::render
