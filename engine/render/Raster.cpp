#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {
namespace {

// Masking with this leaves 8 free bits above each channel, so one 32-bit multiply by up to 256
// handles two channels without them mixing.
constexpr uint32_t LowLanes = 0x00FF00FFu; // R and B of a pixel, or G and A shifted down

// `src` premultiplied (no channel above its alpha), so no channel can overflow.
inline Pixel over(Pixel src, Pixel dst) {
    uint32_t inv = 255 - (src >> 24);
    // Division by 255 with rounding, without a divide: add 128, then add the value's own high
    // byte, then shift by 8. A channel of 200 with inv 127 gives 25400, then 25528, then 25627,
    // and so 100.
    uint32_t rb = (dst & LowLanes) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & LowLanes)) >> 8) & LowLanes;
    uint32_t ga = ((dst >> 8) & LowLanes) * inv + 0x00800080u;
    // Green and alpha are wanted in the upper byte of each lane, so masking off the low bytes
    // replaces shifting down and back up.
    ga = (ga + ((ga >> 8) & LowLanes)) & ~LowLanes;
    return src + rb + ga;
}

inline void blendInto(Pixel& dst, Pixel src) {
    uint32_t alpha = src >> 24;
    // The two ends of the alpha range skip the arithmetic: opaque replaces the pixel without
    // reading it, and zero leaves it untouched.
    if (alpha == 255)
        dst = src;
    else if (alpha != 0)
        dst = over(src, dst);
}

// a + (b - a) * w / 256 for each channel, w in 0..256.
inline Pixel lerp(Pixel a, Pixel b, uint32_t w) {
    // The weights add up to 256, so a lane peaks at 255 * 256 = 65280 and cannot spill into its
    // neighbour. From 100 to 200 with w = 64: (100 * 192 + 200 * 64) >> 8 = 125.
    uint32_t keep = 256 - w;
    uint32_t rb = (((a & LowLanes) * keep + (b & LowLanes) * w) >> 8) & LowLanes;
    uint32_t ga = (((a >> 8) & LowLanes) * keep + ((b >> 8) & LowLanes) * w) & ~LowLanes;
    return rb | ga;
}

inline Pixel pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | g << 8 | b << 16 | a << 24;
}

// Channel factors 0..256 of a premultiplied colour; r, g, b never above a.
struct Factors {
    // 256 rather than 255 is the neutral factor: a channel times 256, shifted right by 8, comes
    // back unchanged.
    uint32_t r = 256, g = 256, b = 256, a = 256;
};

// A texel channel is at most its alpha and a factor at most f.a, so the truncated products keep
// that order and the result is still premultiplied, as over() needs.
inline Pixel modulate(Pixel t, const Factors& f) {
    return pack(((t & 255) * f.r) >> 8, (((t >> 8) & 255) * f.g) >> 8, (((t >> 16) & 255) * f.b) >> 8,
                ((t >> 24) * f.a) >> 8);
}

// The colour premultiplied by its alpha, each channel 0..full and none above alpha.
Factors premultipliedTo(Color c, float full) {
    // Clamping comes after the multiplication by alpha, so an over-bright channel can reach full
    // while alpha is lower. Red 2 at alpha 0.5 gives 256 on the 0..256 scale, and the min below
    // cuts it to alpha's 128.
    auto k = [full](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * full)); };
    uint32_t a = k(c.a);
    return {std::min(k(c.r * c.a), a), std::min(k(c.g * c.a), a), std::min(k(c.b * c.a), a), a};
}

Factors factorsOf(Color c) {
    return premultipliedTo(c, 256);
}

// Scaled to 255 because the result is stored as a pixel, where factorsOf scales to 256 because its
// result is multiplied and shifted.
Pixel premultiplied(Color c) {
    Factors p = premultipliedTo(c, 255);
    return pack(p.r, p.g, p.b, p.a);
}

// Fixed point with 16 fractional bits, kept in range so that no conversion overflows.
inline int32_t fixed(float v) {
    // The bound is about 15,258 whole units, and a value plus one step at that bound, 2.0e9, still
    // fits in 32 signed bits.
    return static_cast<int32_t>(std::clamp(v * 65536.0f, -1.0e9f, 1.0e9f));
}

// None also covers an opaque white texture, whose texels would not change the colour.
enum class Sampling { None, Nearest, Bilinear };
// White uses texels as they are, Flat applies one colour to the whole polygon, and Varying steps a
// colour from pixel to pixel.
enum class Shading { White, Flat, Varying };

// Where a span starts and how its values change one pixel to the right.
struct SpanValues {
    // Positions and colours here are 16.16 fixed point, as made by fixed().
    int32_t u = 0, v = 0, du = 0, dv = 0; // texture pixels
    int32_t c[4] = {}, dc[4] = {};        // premultiplied colour 0..255 (Varying)
    Factors flat;                         // Flat
    Pixel flatColour = 0;                 // Flat without a texture
    const Pixel* texels = nullptr;
    int stride = 0;
    // Inclusive so that they can serve directly as clamp bounds; first must not exceed last.
    int firstX = 0, lastX = 0, firstY = 0, lastY = 0; // readable texels, inclusive
};

// Rounding in the slopes can carry a stepped channel slightly outside 0..255 at a span's ends,
// hence the clamp.
inline uint32_t channelAt(int32_t value) {
    return static_cast<uint32_t>(std::clamp(value >> 16, 0, 255));
}

[[gnu::always_inline]] inline Pixel nearest(const SpanValues& s, int32_t u, int32_t v) {
    // The shift rounds down, also below zero: -0.25 becomes -1, which the clamp then moves to the
    // first readable texel.
    int x = std::clamp(u >> 16, s.firstX, s.lastX), y = std::clamp(v >> 16, s.firstY, s.lastY);
    return s.texels[y * s.stride + x];
}

// The four texels around a sample point and its place between them (0..255 each way).
struct Footprint {
    Pixel topLeft, topRight, bottomLeft, bottomRight;
    uint32_t wx, wy;
};

[[gnu::always_inline]] inline Footprint footprint(const SpanValues& s, int32_t u, int32_t v) {
    // Texel centres sit at half pixels.
    int32_t uu = u - 0x8000, vv = v - 0x8000;
    // For u = 3.25 the shifted position is 2.75, so x is 2 and wx is 192: texel 2 weighs 64/256
    // and texel 3 weighs 192/256.
    int x = uu >> 16, y = vv >> 16;
    // Both neighbours are clamped separately. Past the border they become the same texel, so the
    // edge colour repeats and nothing outside the readable area is mixed in.
    int x0 = std::clamp(x, s.firstX, s.lastX), x1 = std::clamp(x + 1, s.firstX, s.lastX);
    int y0 = std::clamp(y, s.firstY, s.lastY), y1 = std::clamp(y + 1, s.firstY, s.lastY);
    const Pixel* top = s.texels + y0 * s.stride;
    const Pixel* bottom = s.texels + y1 * s.stride;
    return {top[x0],
            top[x1],
            bottom[x0],
            bottom[x1],
            static_cast<uint32_t>(uu >> 8) & 255,
            static_cast<uint32_t>(vv >> 8) & 255};
}

// Blends along the top and bottom pairs first, then between the two results, cutting the fraction
// after each stage; bilinearLanes must keep this order to give equal pixels.
[[gnu::always_inline]] inline Pixel bilinear(const SpanValues& s, int32_t u, int32_t v) {
    Footprint f = footprint(s, u, v);
    return lerp(lerp(f.topLeft, f.topRight, f.wx), lerp(f.bottomLeft, f.bottomRight, f.wx), f.wy);
}

#if defined(__SSE2__)
// The textured paths four channels at a time: 16-bit lanes R, G, B, A in the low half.
[[gnu::always_inline]] inline __m128i widen(Pixel p) {
    // Interleaving with zero bytes puts each channel in its own 16-bit lane, leaving room for
    // products.
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), _mm_setzero_si128());
}

[[gnu::always_inline]] inline __m128i bilinearLanes(const SpanValues& s, int32_t u, int32_t v) {
    Footprint f = footprint(s, u, v);
    const __m128i zero = _mm_setzero_si128();
    // Left and right columns, each with its top texel in the low half and bottom in the high.
    __m128i left = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(f.topLeft)),
                                                        _mm_cvtsi32_si128(static_cast<int>(f.bottomLeft))),
                                     zero);
    __m128i right = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(f.topRight)),
                                                         _mm_cvtsi32_si128(static_cast<int>(f.bottomRight))),
                                      zero);
    auto weight = [](uint32_t w) { return _mm_set1_epi16(static_cast<short>(w)); };
    // Sums reach 65280, which is negative as a signed 16-bit number but correct as an unsigned
    // one. The low-half multiply and the logical shift treat it as unsigned; an arithmetic shift
    // would break bright channels.
    __m128i across = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(left, weight(256 - f.wx)), _mm_mullo_epi16(right, weight(f.wx))), 8);
    // Brings the bottom row's blend down beside the top one. The upper four lanes of the result
    // are leftovers that blendLanes drops.
    __m128i bottom = _mm_unpackhi_epi64(across, across);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(across, weight(256 - f.wy)), _mm_mullo_epi16(bottom, weight(f.wy))), 8);
}

// Source over destination; `src` premultiplied.
[[gnu::always_inline]] inline void blendLanes(Pixel& dst, __m128i src) {
    // Lane 3 holds alpha, following the R, G, B, A order that widen produces.
    uint32_t alpha = static_cast<uint32_t>(_mm_extract_epi16(src, 3));
    if (alpha == 0) return;
    __m128i out = src;
    if (alpha != 255) {
        __m128i inv = _mm_set1_epi16(static_cast<short>(255 - alpha));
        // The same rounded division by 255 as in over(). The largest sum, 255 * 255 + 128 + 254 =
        // 65407, still fits an unsigned lane.
        __m128i d = _mm_add_epi16(_mm_mullo_epi16(widen(dst), inv), _mm_set1_epi16(128));
        d = _mm_srli_epi16(_mm_add_epi16(d, _mm_srli_epi16(d, 8)), 8);
        out = _mm_add_epi16(src, d);
    }
    dst = static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
}

[[gnu::always_inline]] inline __m128i factorLanes(const Factors& f) {
    return _mm_setr_epi16(static_cast<short>(f.r), static_cast<short>(f.g), static_cast<short>(f.b),
                          static_cast<short>(f.a), 0, 0, 0, 0);
}

// Premultiplied colour 16.16 in four 32-bit lanes to factors 0..256 in 16-bit lanes, no
// channel above alpha.
[[gnu::always_inline]] inline __m128i colourFactorLanes(__m128i colour) {
    // The lane form of channelAt: drop the fraction, narrow to 16 bits with saturation, then clamp
    // to 0..255.
    __m128i c = _mm_srai_epi32(colour, 16);
    c = _mm_packs_epi32(c, c);
    c = _mm_min_epi16(_mm_max_epi16(c, _mm_setzero_si128()), _mm_set1_epi16(255));
    // Copies alpha over the four low lanes and takes the minimum, so separately rounded colour
    // channels cannot exceed it.
    c = _mm_min_epi16(c, _mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)));
    // Stretches 0..255 to 0..256: 255 becomes 256, while 127 stays 127.
    return _mm_add_epi16(c, _mm_srli_epi16(c, 7));
}

// Samples, shades and blends one pixel per turn. The shading test is resolved at compile time, so
// the loop carries no branch for it; the colour registers matter only for Varying.
template <Shading H> void drawBilinearSpan(Pixel* out, int count, const SpanValues& start) {
    SpanValues s = start;
    const __m128i flat = factorLanes(s.flat);
    __m128i colour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.c));
    const __m128i step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.dc));
    for (int i = 0; i < count; ++i) {
        __m128i texel = bilinearLanes(s, s.u, s.v);
        if constexpr (H == Shading::Flat) {
            texel = _mm_srli_epi16(_mm_mullo_epi16(texel, flat), 8);
        } else if constexpr (H == Shading::Varying) {
            texel = _mm_srli_epi16(_mm_mullo_epi16(texel, colourFactorLanes(colour)), 8);
            colour = _mm_add_epi32(colour, step);
        }
        blendLanes(out[i], texel);
        s.u += s.du;
        s.v += s.dv;
    }
}
#endif

template <Sampling S, Shading H> void drawSpan(Pixel* out, int count, const SpanValues& start) {
#if defined(__SSE2__)
    // With SSE2 the loop below therefore runs only for None and Nearest; without it, it handles
    // bilinear too.
    if constexpr (S == Sampling::Bilinear) {
        drawBilinearSpan<H>(out, count, start);
        return;
    }
#endif
    SpanValues s = start;
    // Captures the local copy by reference, so each call reads the position as stepped so far.
    auto sample = [&s]() { return S == Sampling::Nearest ? nearest(s, s.u, s.v) : bilinear(s, s.u, s.v); };
    for (int i = 0; i < count; ++i) {
        Pixel colour;
        if constexpr (H == Shading::Varying) {
            uint32_t a = channelAt(s.c[3]);
            // Channels are stepped and rounded apart from alpha; one that ended up above it would
            // let over() carry into the next channel.
            uint32_t r = std::min(channelAt(s.c[0]), a), g = std::min(channelAt(s.c[1]), a),
                     b = std::min(channelAt(s.c[2]), a);
            if constexpr (S == Sampling::None) {
                colour = pack(r, g, b, a);
            } else {
                // 0..255 to 0..256, so that full colour leaves the texel as it is.
                Factors f{r + (r >> 7), g + (g >> 7), b + (b >> 7), a + (a >> 7)};
                colour = modulate(sample(), f);
            }
            for (int k = 0; k < 4; ++k)
                s.c[k] += s.dc[k];
        } else if constexpr (S == Sampling::None) {
            colour = s.flatColour;
        } else if constexpr (H == Shading::Flat) {
            colour = modulate(sample(), s.flat);
        } else {
            colour = sample();
        }
        if constexpr (S != Sampling::None) {
            s.u += s.du;
            s.v += s.dv;
        }
        blendInto(out[i], colour);
    }
}

using SpanFunction = void (*)(Pixel*, int, const SpanValues&);

// Turns the run-time shading into a compiled loop, so the choice is made once per polygon and not
// per pixel.
template <Sampling S> SpanFunction spanFor(Shading shading) {
    switch (shading) {
    case Shading::White:
        return drawSpan<S, Shading::White>;
    case Shading::Flat:
        return drawSpan<S, Shading::Flat>;
    case Shading::Varying:
        break;
    }
    return drawSpan<S, Shading::Varying>;
}

// A NaN passes through comparisons and clamps unnoticed and cannot be converted to an integer, so
// DrawPolygon tests each corner before using it.
bool finite(const RasterVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v) &&
           std::isfinite(v.color.r) && std::isfinite(v.color.g) && std::isfinite(v.color.b) &&
           std::isfinite(v.color.a);
}

// First pixel whose centre lies at or after `edge`: ceil(edge - 0.5), clamped so that huge
// values convert safely (and without a libm call, since this runs for every row).
inline int firstCentreFrom(float edge) {
    float at = std::clamp(edge - 0.5f, -1.0e8f, 1.0e8f);
    int whole = static_cast<int>(at);
    // The cast cuts toward zero, which already rounds negatives up, so only a positive fraction
    // needs the extra 1. Edge 2.5 gives 2, edge 2.6 gives 3 and edge -0.3 gives 0.
    return whole + (static_cast<float>(whole) < at ? 1 : 0);
}

// Narrows the pixels [first, end) of a span to those whose texture position lies in [low, high):
// the position (16.16) is `start` at `first` and moves `step` a pixel, so they are an interval.
void narrowTo(int64_t start, int64_t step, int64_t low, int64_t high, int& first, int& end) {
    if (first >= end) return;
    auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }; // b > 0
    int64_t from = 0, to = 0; // pixels from `first`, [from, to)
    if (step == 0) {
        if (start >= low && start < high) return;
        end = first;
        return;
    }
    if (step > 0) {
        from = -floorDiv(start - low, step); // ceil((low - start) / step)
        to = -floorDiv(start - high, step);
    } else {
        from = floorDiv(start - high, -step) + 1;
        to = floorDiv(start - low, -step) + 1;
    }
    const int64_t count = end - first;
    from = std::clamp<int64_t>(from, 0, count);
    to = std::clamp<int64_t>(to, from, count);
    end = first + static_cast<int>(to);
    first += static_cast<int>(from);
}

// Where along one texture axis a sample may read a texel that is not transparent: positions
// (16.16) in [low, high); false when every position may. `bilinear` reads the texel pair around
// the position, nearest the one under it; reads are clamped to [first, last].
bool liveAxis(int liveFrom, int liveTo, int first, int last, bool bilinear, int64_t& low, int64_t& high) {
    // A side is cut only where the live texels stop short of the readable edge: a read clamped
    // to that edge then lands on a transparent texel.
    bool cutLow = liveFrom > first, cutHigh = liveTo - 1 < last;
    if (!cutLow && !cutHigh) return false;
    constexpr int64_t one = 65536;
    if (bilinear) {
        // Texels x and x + 1 with x = floor((position - 0.5) / 1): live when x + 1 >= from, x < to.
        low = cutLow ? (liveFrom - 1) * one + one / 2 : INT64_MIN / 4;
        high = cutHigh ? liveTo * one + one / 2 : INT64_MAX / 4;
    } else {
        low = cutLow ? liveFrom * one : INT64_MIN / 4;
        high = cutHigh ? liveTo * one : INT64_MAX / 4;
    }
    return true;
}

} // namespace

RasterTexture MakeRasterTexture(const uint8_t* rgba, int width, int height, bool smooth) {
    RasterTexture texture;
    texture.width = width;
    texture.height = height;
    texture.smooth = smooth;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    texture.texels.resize(count);
    bool white = count > 0, opaque = count > 0;
    IntRect live{width, height, 0, 0};
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = rgba + i * 4;
        uint32_t a = p[3];
        auto times = [a](uint32_t c) { return (c * a + 127) / 255; };
        texture.texels[i] = pack(times(p[0]), times(p[1]), times(p[2]), a);
        white = white && texture.texels[i] == 0xFFFFFFFFu;
        opaque = opaque && a == 255;
        if (a != 0) {
            int x = static_cast<int>(i % static_cast<size_t>(width)),
                y = static_cast<int>(i / static_cast<size_t>(width));
            live = {std::min(live.x0, x), std::min(live.y0, y), std::max(live.x1, x + 1),
                    std::max(live.y1, y + 1)};
        }
    }
    texture.opaqueWhite = white;
    texture.opaque = opaque;
    texture.live = live.Empty() ? IntRect{} : live;
    return texture;
}

// Keeps the pointer without owning it. Rows are taken to lie exactly width pixels apart, and the
// array must outlive the drawing calls.
void Rasteriser::SetTarget(Pixel* pixels, int width, int height) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    // Needs the new size in place, since SetLimit cuts to width_ and height_.
    SetLimit({0, 0, width, height});
}

void Rasteriser::SetLimit(const IntRect& limit) {
    limit_ = {std::max(limit.x0, 0), std::max(limit.y0, 0), std::min(limit.x1, width_),
              std::min(limit.y1, height_)};
    // An earlier clip is dropped here, so a limit has to be set before the clip that should apply
    // within it.
    ResetClip();
}

void Rasteriser::SetClip(const IntRect& clip) {
    // Taken from the clip before the limit cuts it. With a clip from 10 and a limit from 100, a
    // span reaching across both computes its values at 10 and skips 90 steps.
    stepFromX_ = std::max(clip.x0, 0);
    clip_ = {std::max(clip.x0, limit_.x0), std::max(clip.y0, limit_.y0), std::min(clip.x1, limit_.x1),
             std::min(clip.y1, limit_.y1)};
}

void Rasteriser::Clear(Color color) {
    if (clip_.Empty()) return;
    // Alpha is forced to 1, so the stored pixels are opaque whatever alpha the colour has.
    Pixel value = premultiplied(color.WithAlpha(1));
    for (int y = clip_.y0; y < clip_.y1; ++y)
        std::fill(pixels_ + y * width_ + clip_.x0, pixels_ + y * width_ + clip_.x1, value);
}

void Rasteriser::FillRect(float x, float y, float w, float h, Color color) {
    // One test covers all four: a NaN or infinity in any of them makes the sum non-finite.
    if (!std::isfinite(x + y + w + h)) return;
    // Both sides use the same rounding, so rectangles that share an edge neither overlap nor leave
    // a gap. x = 1.5 with w = 2 covers columns 1 and 2.
    int x0 = std::max(firstCentreFrom(x), clip_.x0), x1 = std::min(firstCentreFrom(x + w), clip_.x1);
    int y0 = std::max(firstCentreFrom(y), clip_.y0), y1 = std::min(firstCentreFrom(y + h), clip_.y1);
    if (x1 <= x0 || y1 <= y0) return;
    Pixel value = premultiplied(color);
    if (value >> 24 == 0) return;
    for (int row = y0; row < y1; ++row) {
        Pixel* out = pixels_ + row * width_;
        if (value >> 24 == 255)
            std::fill(out + x0, out + x1, value);
        else
            for (int col = x0; col < x1; ++col)
                out[col] = over(value, out[col]);
    }
}

void Rasteriser::Copy(const RasterTexture& texture, const IntRect& source, int x, int y, Color tint) {
    IntRect src{std::max(source.x0, 0), std::max(source.y0, 0), std::min(source.x1, texture.width),
                std::min(source.y1, texture.height)};
    // Where the source lands, cut to the clip.
    int dx0 = std::max(x, clip_.x0), dy0 = std::max(y, clip_.y0);
    // An empty source makes the end fall at or before the start, so the test below rejects it too.
    int dx1 = std::min(x + (src.x1 - src.x0), clip_.x1), dy1 = std::min(y + (src.y1 - src.y0), clip_.y1);
    if (dx1 <= dx0 || dy1 <= dy0) return;
    Factors f = factorsOf(tint);
    // An untinted copy can skip the multiplications, which would return the texels unchanged.
    bool plain = f.r == 256 && f.g == 256 && f.b == 256 && f.a == 256;
    for (int row = dy0; row < dy1; ++row) {
        // Moves into the source by as much as the clip cut off: with x = 5 and a clip from 8,
        // reading starts 3 texels further along the row.
        const Pixel* in = texture.texels.data() + (src.y0 + row - y) * texture.width + src.x0 + (dx0 - x);
        Pixel* out = pixels_ + row * width_ + dx0;
        int count = dx1 - dx0;
        if (plain)
            for (int i = 0; i < count; ++i)
                blendInto(out[i], in[i]);
        else
            for (int i = 0; i < count; ++i)
                blendInto(out[i], modulate(in[i], f));
    }
}

void Rasteriser::DrawPolygon(const RasterVertex* corners, int count, const RasterTexture* texture,
                             const IntRect* texels) {
    if (count < 3 || count > 8 || clip_.Empty()) return;
    for (int i = 0; i < count; ++i)
        if (!finite(corners[i])) return;
    float top = corners[0].y, bottom = corners[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    // Most polygons miss a band of the frame: they leave before any setup.
    int rowStart = std::max(firstCentreFrom(top), clip_.y0),
        rowEnd = std::min(firstCentreFrom(bottom), clip_.y1);
    if (rowEnd <= rowStart) return;
    if (texture && (texture->width <= 0 || texture->height <= 0)) return;
    // Texture positions step in 16.16 fixed point, steps limited to ±15,000 texels: positions
    // beyond ±16,000 texels could overflow.
    for (int i = 0; texture && i < count; ++i)
        if (std::fabs(corners[i].u) > 16000 || std::fabs(corners[i].v) > 16000) return;

    // Values change linearly across the polygon: their slopes come from its largest fan triangle.
    const RasterVertex& o = corners[0];
    int best = 1;
    float area = 0;
    for (int i = 1; i + 1 < count; ++i) {
        float a =
            (corners[i].x - o.x) * (corners[i + 1].y - o.y) - (corners[i + 1].x - o.x) * (corners[i].y - o.y);
        if (std::fabs(a) > std::fabs(area)) area = a, best = i;
    }
    if (std::fabs(area) < 1e-6f) return;
    const RasterVertex &p = corners[best], &q = corners[best + 1];
    float ex1 = p.x - o.x, ey1 = p.y - o.y, ex2 = q.x - o.x, ey2 = q.y - o.y;
    auto slopes = [&](float a0, float a1, float a2, float& ddx, float& ddy) {
        ddx = ((a1 - a0) * ey2 - (a2 - a0) * ey1) / area;
        ddy = ((a2 - a0) * ex1 - (a1 - a0) * ex2) / area;
    };

    bool textured = texture && !texture->opaqueWhite;
    Sampling sampling = !textured ? Sampling::None : texture->smooth ? Sampling::Bilinear : Sampling::Nearest;
    bool sameColour = true;
    for (int i = 1; i < count; ++i)
        sameColour = sameColour && corners[i].color == o.color;
    Shading shading = !sameColour                             ? Shading::Varying
                      : textured && o.color == Color::White() ? Shading::White
                                                              : Shading::Flat;

    SpanValues values;
    float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    if (textured) {
        IntRect readable = texels ? *texels : IntRect{0, 0, texture->width, texture->height};
        values.texels = texture->texels.data();
        values.stride = texture->width;
        values.firstX = std::clamp(readable.x0, 0, texture->width - 1);
        values.firstY = std::clamp(readable.y0, 0, texture->height - 1);
        values.lastX = std::clamp(readable.x1 - 1, values.firstX, texture->width - 1);
        values.lastY = std::clamp(readable.y1 - 1, values.firstY, texture->height - 1);
        slopes(o.u, p.u, q.u, dudx, dudy);
        slopes(o.v, p.v, q.v, dvdx, dvdy);
        values.du = fixed(dudx);
        values.dv = fixed(dvdx);
    }
    float premul[3][4], dcdx[4] = {}, dcdy[4] = {};
    if (shading == Shading::Varying) {
        const RasterVertex* three[3] = {&o, &p, &q};
        for (int k = 0; k < 3; ++k) {
            const Color& c = three[k]->color;
            float a = std::clamp(c.a, 0.0f, 1.0f) * 255;
            premul[k][0] = std::clamp(c.r, 0.0f, 1.0f) * a;
            premul[k][1] = std::clamp(c.g, 0.0f, 1.0f) * a;
            premul[k][2] = std::clamp(c.b, 0.0f, 1.0f) * a;
            premul[k][3] = a;
        }
        for (int k = 0; k < 4; ++k) {
            slopes(premul[0][k], premul[1][k], premul[2][k], dcdx[k], dcdy[k]);
            values.dc[k] = fixed(dcdx[k]);
        }
    } else {
        values.flat = factorsOf(o.color);
        values.flatColour = premultiplied(o.color);
        if (values.flat.a == 0 || (!textured && values.flatColour >> 24 == 0)) return;
    }

    // Reads only of transparent texels leave a pixel as it is: those parts of each row are skipped.
    int64_t lowU = 0, highU = 0, lowV = 0, highV = 0;
    bool narrowU = false, narrowV = false;
    if (textured) {
        if (texture->live.Empty()) return;
        bool bilinear = sampling == Sampling::Bilinear;
        narrowU =
            liveAxis(texture->live.x0, texture->live.x1, values.firstX, values.lastX, bilinear, lowU, highU);
        narrowV =
            liveAxis(texture->live.y0, texture->live.y1, values.firstY, values.lastY, bilinear, lowV, highV);
    }

    SpanFunction span = sampling == Sampling::None      ? spanFor<Sampling::None>(shading)
                        : sampling == Sampling::Nearest ? spanFor<Sampling::Nearest>(shading)
                                                        : spanFor<Sampling::Bilinear>(shading);

    // Each edge from its upper end down, so that two polygons sharing it find the same crossings.
    struct Edge {
        float x, y, bottom, dxdy;
    };
    Edge edges[8];
    int edgeCount = 0;
    for (int i = 0; i < count; ++i) {
        const RasterVertex &a = corners[i], &b = corners[(i + 1) % count];
        if (a.y == b.y) continue;
        const RasterVertex &upper = a.y < b.y ? a : b, &lower = a.y < b.y ? b : a;
        edges[edgeCount++] = {upper.x, upper.y, lower.y, (lower.x - upper.x) / (lower.y - upper.y)};
    }

    for (int row = rowStart; row < rowEnd; ++row) {
        float centreY = static_cast<float>(row) + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (int i = 0; i < edgeCount; ++i) {
            const Edge& e = edges[i];
            if (centreY < e.y || centreY >= e.bottom) continue;
            float x = e.x + (centreY - e.y) * e.dxdy;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        int start = std::max(firstCentreFrom(left), stepFromX_), first = std::max(start, clip_.x0),
            end = std::min(firstCentreFrom(right), clip_.x1);
        if (end <= first) continue;
        float px = static_cast<float>(start) + 0.5f - o.x, py = centreY - o.y;
        // The steps the span would have taken from `start` to `first`, in the span's own
        // wrapping arithmetic.
        auto stepped = [skip = static_cast<uint32_t>(first - start)](int32_t value, int32_t step) {
            return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(step) * skip);
        };
        int from = first;
        if (textured) {
            values.u = stepped(fixed(o.u + dudx * px + dudy * py), values.du);
            values.v = stepped(fixed(o.v + dvdx * px + dvdy * py), values.dv);
            int uFrom = first, uEnd = end, vFrom = first, vEnd = end;
            if (narrowU) narrowTo(values.u, values.du, lowU, highU, uFrom, uEnd);
            if (narrowV) narrowTo(values.v, values.dv, lowV, highV, vFrom, vEnd);
            from = std::max(uFrom, vFrom);
            end = std::min(uEnd, vEnd);
            if (end <= from) continue;
            auto further = [skip = static_cast<uint32_t>(from - first)](int32_t value, int32_t step) {
                return static_cast<int32_t>(static_cast<uint32_t>(value) +
                                            static_cast<uint32_t>(step) * skip);
            };
            values.u = further(values.u, values.du);
            values.v = further(values.v, values.dv);
        }
        if (shading == Shading::Varying)
            for (int k = 0; k < 4; ++k)
                values.c[k] = stepped(fixed(premul[0][k] + dcdx[k] * px + dcdy[k] * py), values.dc[k]);
        if (shading == Shading::Varying && from > first)
            for (int k = 0; k < 4; ++k)
                values.c[k] = static_cast<int32_t>(static_cast<uint32_t>(values.c[k]) +
                                                   static_cast<uint32_t>(values.dc[k]) *
                                                       static_cast<uint32_t>(from - first));
        span(pixels_ + row * width_ + from, end - from, values);
    }
}

} // namespace engine::render
