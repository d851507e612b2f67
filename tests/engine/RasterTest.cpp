// The headless renderer's rasteriser: coverage, blending, clipping, sampling and hostile input.
#include "engine/render/Raster.h"
#include "engine/render/SoftwareDrawContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
using namespace engine;
using namespace engine::render;

// Plain ints, so that the tolerance checks can subtract channels without wrapping below zero.
struct Rgba {
    int r, g, b, a;
};

// Red is in the lowest byte and alpha in the highest, so 0xFF0000FF is opaque red and 0xFF000000
// opaque black, the value many tests count as untouched.
Rgba channels(Pixel p) {
    return {static_cast<int>(p & 255), static_cast<int>((p >> 8) & 255), static_cast<int>((p >> 16) & 255),
            static_cast<int>(p >> 24)};
}

// A picture together with a rasteriser that draws into it, cleared to the background and ready for
// use.
class Frame {
public:
    Frame(int width, int height, Color background = Color::Black())
        : pixels(static_cast<size_t>(width) * height), width_(width) {
        // The rasteriser goes on drawing into this storage after the constructor, so the vector
        // must not be resized while the frame is in use.
        raster.SetTarget(pixels.data(), width, height);
        raster.Clear(background);
    }
    Rgba at(int x, int y) const { return channels(pixels[static_cast<size_t>(y) * width_ + x]); }
    Pixel word(int x, int y) const { return pixels[static_cast<size_t>(y) * width_ + x]; }
    // Compares whole words, alpha included, so a pixel that differs by one step in one channel is
    // not counted.
    int count(Pixel value) const {
        int n = 0;
        for (Pixel p : pixels)
            n += p == value;
        return n;
    }
    std::vector<Pixel> pixels;
    Rasteriser raster;

private:
    int width_;
};

// The texture coordinates u and v are measured in texels, not from 0 to 1: on a sheet eight texels
// wide, u = 4 is its middle.
RasterVertex corner(float x, float y, Color c = Color::White(), float u = 0, float v = 0) {
    return {x, y, u, v, c};
}

// Straight-alpha texels of one colour.
RasterTexture solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool smooth = true) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {r, g, b, a});
    return MakeRasterTexture(rgba.data(), w, h, smooth);
}

TEST(Raster, PolygonsSharingAnEdgeCoverEachPixelOnce) {
    // Half-transparent white over black: a pixel drawn twice would come out brighter, one
    // missed would stay black. Slanted diagonals of several fans of triangles.
    const Color half{1, 1, 1, 0.5f};
    // The skew moves two opposite corners sideways in opposite directions, and the shared centre
    // by a third as much, so the inner edges get a different slope each time and cross the pixel
    // centres in new places.
    for (float skew : {0.0f, 0.37f, 3.5f, -7.25f}) {
        Frame frame(40, 40);
        RasterVertex a = corner(5.3f, 4.7f, half), b = corner(33.6f + skew, 6.1f, half),
                     c = corner(35.2f, 34.9f, half), d = corner(3.9f - skew, 30.2f, half);
        RasterVertex centre = corner(19.1f + skew / 3, 18.4f, half);
        RasterVertex fan[4][3] = {{a, b, centre}, {b, c, centre}, {c, d, centre}, {d, a, centre}};
        for (auto& triangle : fan)
            frame.raster.DrawPolygon(triangle, 3, nullptr);
        Frame whole(40, 40);
        RasterVertex quad[4] = {a, b, c, d};
        whole.raster.DrawPolygon(quad, 4, nullptr);
        const Pixel black = 0xFF000000u;
        // Two empty pictures would also be equal, so the quad has to have covered a good part of
        // the frame first.
        int covered = 40 * 40 - whole.count(black);
        EXPECT_GT(covered, 400) << skew;
        // The fan and the single quad must agree to the last bit. Half white over black gives
        // about 128; a pixel on an inner edge drawn by both neighbours would come to about 192.
        EXPECT_EQ(frame.pixels, whole.pixels) << "skew " << skew;
        // Pixel (19, 18) lies well inside the quad and serves as the reference: a pixel may hold
        // that value or the background, nothing in between, since edges are not softened.
        for (Pixel p : frame.pixels)
            ASSERT_TRUE(p == black || p == whole.word(19, 18)) << std::hex << p << " skew " << skew;
    }
}

TEST(Raster, CoversPixelsWhoseCentresAreInside) {
    Frame frame(10, 10);
    // Exactly the pixels 2..5 across and 3..6 down.
    RasterVertex quad[4] = {corner(2, 3), corner(6, 3), corner(6, 7), corner(2, 7)};
    frame.raster.DrawPolygon(quad, 4, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(frame.at(x, y).r, (x >= 2 && x < 6 && y >= 3 && y < 7) ? 255 : 0) << x << "," << y;
}

TEST(Raster, BlendsSourceOverLikeTheWindowedRenderer) {
    struct Case {
        Color background, paint;
        Rgba expected;
    };
    // Each channel is paint * alpha + background * (1 - alpha). Red at 0.5 over blue gives 127.5
    // for both, and black at 0.25 over white gives 255 * 0.75 = 191.25. An alpha of 0 leaves the
    // background and an alpha of 1 replaces it.
    const Case cases[] = {
        {{0, 0, 1, 1}, {1, 0, 0, 0.5f}, {128, 0, 127, 255}},
        {{1, 1, 1, 1}, {0, 0, 0, 0.25f}, {191, 191, 191, 255}},
        {{0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 0}, {51, 102, 153, 255}},
        {{0.2f, 0.4f, 0.6f, 1}, {0.1f, 0.9f, 0.3f, 1}, {26, 230, 77, 255}},
    };
    for (const Case& c : cases) {
        Frame frame(4, 4, c.background);
        frame.raster.FillRect(0, 0, 4, 4, c.paint);
        RasterVertex quad[4] = {corner(0, 0, c.paint), corner(4, 0, c.paint), corner(4, 4, c.paint),
                                corner(0, 4, c.paint)};
        Frame polygon(4, 4, c.background);
        polygon.raster.DrawPolygon(quad, 4, nullptr);
        // Rectangles and polygons are filled by separate calls, and both have to arrive at the
        // same colours.
        for (const Frame* f : {&frame, &polygon}) {
            Rgba got = f->at(1, 2);
            EXPECT_NEAR(got.r, c.expected.r, 1);
            EXPECT_NEAR(got.g, c.expected.g, 1);
            EXPECT_NEAR(got.b, c.expected.b, 1);
            // The background is opaque, and painting over it at any alpha keeps it so: a + 1 * (1
            // - a) = 1.
            EXPECT_EQ(got.a, 255);
        }
    }
}

TEST(Raster, ClipKeepsDrawingInsideAndAnEmptyClipHidesAll) {
    Frame frame(20, 20);
    // The clip is left, top, right, bottom with the last two left out, so it keeps columns 5 to 11
    // and rows 6 to 8, 7 * 3 pixels.
    frame.raster.SetClip({5, 6, 12, 9});
    RasterVertex big[3] = {corner(-100, -100), corner(300, -50), corner(0, 400)};
    frame.raster.DrawPolygon(big, 3, nullptr);
    frame.raster.FillRect(-5, -5, 50, 50, {0, 1, 0, 1});
    RasterTexture texture = solid(4, 4, 0, 0, 255, 255);
    // The four by four copy starts at (10, 7) and would reach column 13 and row 10. The clip
    // leaves columns 10 and 11 of rows 7 and 8.
    frame.raster.Copy(texture, {0, 0, 4, 4}, 10, 7, Color::White());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 5 && x < 12 && y >= 6 && y < 9;
            EXPECT_EQ(frame.word(x, y) == 0xFF000000u, !inside) << x << "," << y;
        }
    EXPECT_EQ(frame.at(11, 8).b, 255); // the copy, cut by the clip

    Frame hidden(8, 8);
    // Left and right are both 4, so no column is inside and all 64 pixels stay black.
    hidden.raster.SetClip({4, 4, 4, 8});
    hidden.raster.DrawPolygon(big, 3, nullptr);
    hidden.raster.FillRect(0, 0, 8, 8, Color::White());
    EXPECT_EQ(hidden.count(0xFF000000u), 64);
}

TEST(Raster, HostileCornersDrawNothingAndNeverCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    RasterTexture texture = solid(8, 8, 255, 255, 255, 255);
    Frame frame(16, 16);
    RasterVertex cases[][3] = {
        {corner(nan, 1), corner(5, 1), corner(5, 5)},
        {corner(1, 1), corner(inf, 1), corner(5, -inf)},
        {corner(1, 1), corner(5, 5), corner(9, 9)}, // no area
        {corner(2, 2), corner(2, 2), corner(2, 2)}, // a point
        {corner(1, 1, Color::White(), nan, 0), corner(9, 1), corner(9, 9)},
        {corner(1, 1, Color::White(), 1e9f, 0), corner(9, 1), corner(9, 9)},
    };
    // The triangles go into one frame, and the single count after them shows that none left a
    // mark, whether the bad value was in a position or in a texture coordinate.
    for (auto& triangle : cases)
        frame.raster.DrawPolygon(triangle, 3, &texture);
    frame.raster.DrawPolygon(cases[0], 2, nullptr);
    frame.raster.FillRect(nan, 0, 4, 4, Color::White());
    EXPECT_EQ(frame.count(0xFF000000u), 16 * 16);

    // Far outside, but partly on screen: only the visible part costs, and it is drawn.
    RasterVertex huge[3] = {corner(-1e12f, -1e12f), corner(1e12f, -1e12f), corner(0, 1e12f)};
    // At the height of the screen this triangle is still about 1e12 wide, so the whole frame must
    // turn white in spite of the large coordinates.
    frame.raster.DrawPolygon(huge, 3, nullptr);
    EXPECT_EQ(frame.count(0xFFFFFFFFu), 16 * 16);
}

TEST(Raster, CopyIsTexelExactAndTintMultiplies) {
    std::vector<uint8_t> rgba;
    // Texel i, counted row by row, has red i * 20 and green 255 - i * 10, so its colour tells
    // where it came from. The last one, i = 11, gives 220 and 145, both within a byte.
    for (int i = 0; i < 12; ++i)
        rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 20), static_cast<uint8_t>(255 - i * 10), 7, 255});
    RasterTexture texture = MakeRasterTexture(rgba.data(), 4, 3, true);
    Frame frame(8, 8);
    // The source rectangle leaves out its right and bottom edge: columns 1 to 3 and rows 1 to 2
    // land on columns 2 to 4 and rows 5 to 6. Pixel (4, 6) therefore shows texel (3, 2), number 2
    // * 4 + 3 = 11.
    frame.raster.Copy(texture, {1, 1, 4, 3}, 2, 5, Color::White());
    EXPECT_EQ(frame.at(2, 5).r, 5 * 20); // texel (1, 1)
    EXPECT_EQ(frame.at(4, 6).g, 255 - 11 * 10);
    EXPECT_EQ(frame.word(5, 5), 0xFF000000u); // the source is three wide

    Frame tinted(4, 4);
    RasterTexture white = solid(2, 2, 255, 255, 255, 255);
    // White times the tint is the tint itself: 255 * 0.5 = 127.5 in red, the full 255 in green and
    // nothing in blue.
    tinted.raster.Copy(white, {0, 0, 2, 2}, 0, 0, {0.5f, 1, 0, 1});
    Rgba got = tinted.at(1, 1);
    EXPECT_NEAR(got.r, 128, 1);
    EXPECT_EQ(got.g, 255);
    EXPECT_EQ(got.b, 0);
}

TEST(Raster, ScaledSamplingStaysInsideItsFrameOfASheet) {
    // Two frames side by side, red then green; the red one drawn eight times larger, smooth and
    // sharp, and turned: no green may bleed in at the edges.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x < 4 ? 255 : 0),
                                     static_cast<uint8_t>(x < 4 ? 0 : 255), 0, 255});
    for (bool smooth : {true, false}) {
        RasterTexture sheet = MakeRasterTexture(rgba.data(), 8, 4, smooth);
        for (float turn : {0.0f, 0.6f}) {
            Frame frame(64, 64);
            float c = std::cos(turn), s = std::sin(turn);
            // Turns a corner about the middle of the frame, (32, 32), while its texture
            // coordinates stay put.
            auto at = [&](float x, float y, float u, float v) {
                return corner(32 + c * x - s * y, 32 + s * x + c * y, Color::White(), u, v);
            };
            RasterVertex quad[4] = {at(-16, -16, 0, 0), at(16, -16, 4, 0), at(16, 16, 4, 4),
                                    at(-16, 16, 0, 4)};
            IntRect red{0, 0, 4, 4};
            // Smooth sampling near u = 4 would mix texel 3, which is red, with texel 4, which is
            // green. The rectangle passed last confines the reads to columns 0 to 3.
            frame.raster.DrawPolygon(quad, 4, &sheet, &red);
            int redPixels = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    // The black background has no green either, so the check can run over the
                    // whole frame without knowing where the quad is.
                    ASSERT_EQ(frame.at(x, y).g, 0)
                        << x << "," << y << " smooth " << smooth << " turn " << turn;
                    redPixels += frame.at(x, y).r == 255;
                }
            // The square is 32 pixels wide at either angle. Counting full red alone also shows
            // that its edges are not darkened; the slack of 64 is for the slanted edges.
            EXPECT_NEAR(redPixels, 32 * 32, 64);
        }
    }
}

TEST(Raster, ColoursBlendAcrossAPolygonAndModulateItsTexture) {
    // A gradient from the base (bottom, green) to the tip (top, half-transparent white).
    Frame frame(10, 100);
    const Color base{0, 1, 0, 1}, tip{1, 1, 1, 0.5f};
    RasterVertex quad[4] = {corner(0, 100, base), corner(10, 100, base), corner(10, 0, tip),
                            corner(0, 0, tip)};
    frame.raster.DrawPolygon(quad, 4, nullptr);
    EXPECT_NEAR(frame.at(5, 99).g, 255, 2);
    EXPECT_NEAR(frame.at(5, 99).r, 0, 2);
    EXPECT_NEAR(frame.at(5, 0).r, 128, 2); // white at half over black
    // Going down, white fades into green, so red must not rise from one row to the next, which a
    // step or seam in the blending would break.
    for (int y = 1; y < 100; ++y)
        EXPECT_LE(frame.at(5, y).r, frame.at(5, y - 1).r);

    // A white texture draws as the colours alone; a coloured one is multiplied by them.
    RasterTexture white = solid(4, 4, 255, 255, 255, 255), grey = solid(4, 4, 128, 128, 128, 255);
    for (const RasterTexture* texture : {&white, &grey}) {
        Frame textured(10, 100);
        RasterVertex uvQuad[4] = {corner(0, 100, base, 0, 4), corner(10, 100, base, 4, 4),
                                  corner(10, 0, tip, 4, 0), corner(0, 0, tip, 0, 0)};
        textured.raster.DrawPolygon(uvQuad, 4, texture);
        // The grey texture scales each channel by 128 / 255: green at the base goes from 255 to
        // 128, and red at the tip from 128 to about 64.
        int expectedGreen = texture == &white ? 255 : 128;
        EXPECT_NEAR(textured.at(5, 99).g, expectedGreen, 3);
        EXPECT_NEAR(textured.at(5, 0).r, texture == &white ? 128 : 64, 3);
    }
}

TEST(Raster, TexturesArePremultipliedAndKnowWhenTheyArePlainWhite) {
    // The first texel has alpha 128, so it is stored as 255 * 128 / 255 = 128 in red and 128 * 128
    // / 255, about 64, in green. The second is opaque white, but one other texel is enough to
    // clear opaqueWhite.
    uint8_t texels[8] = {255, 128, 0, 128, 255, 255, 255, 255};
    RasterTexture texture = MakeRasterTexture(texels, 2, 1, true);
    Rgba first = channels(texture.texels[0]);
    EXPECT_EQ(first.r, 128);
    EXPECT_EQ(first.g, 64);
    EXPECT_EQ(first.a, 128);
    EXPECT_FALSE(texture.opaqueWhite);
    EXPECT_TRUE(solid(3, 3, 255, 255, 255, 255).opaqueWhite);
}

// The context over the rasteriser: sprites as quads, clips, and frames drawn in bands.
class SoftwareContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image image(8, 8);
        // Red climbs by 4 with each texel, from 0 to 252, and the other channels are full. The
        // texture is thus opaque, its texels can be told apart, and none is black or pure white.
        for (int i = 0; i < 64; ++i) {
            uint8_t* p = image.Pixel(i % 8, i / 8);
            p[0] = static_cast<uint8_t>(i * 4);
            p[1] = p[2] = p[3] = 255;
        }
        texture = CreateTexture(std::move(image));
    }
    void TearDown() override {
        // The texture has to be destroyed first, as the cache is then told to forget what has been
        // destroyed.
        DestroyTexture(texture);
        cache.ForgetDestroyed();
    }
    // One frame of `draw` into a 100x100 frame, by that many threads.
    template <class Draw> std::vector<Pixel> frame(int threads, Draw draw) {
        std::vector<Pixel> pixels(100 * 100);
        // A new context for each call has no earlier frame to reuse, which makes this the
        // reference picture for the test that keeps one context.
        SoftwareDrawContext context(cache, threads);
        context.SetTarget(pixels.data(), 100, 100);
        context.BeginFrame(100, 100);
        context.ClearFrame(Color::Black());
        draw(context);
        // The pixels are read after this call and not before, since until then the frame is not
        // complete.
        context.FinishFrame();
        return pixels;
    }
    static int countOf(const std::vector<Pixel>& pixels, Pixel value) {
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), value));
    }
    static void square(Vec2 (&corners)[4], Vec2 centre, float half, float radians) {
        // Listed as bottom left, bottom right, top right, top left with y running downwards, the
        // order the upright quads below also use, so the texture is not mirrored.
        const Vec2 offsets[4] = {{-half, half}, {half, half}, {half, -half}, {-half, -half}};
        float c = std::cos(radians), s = std::sin(radians);
        for (int i = 0; i < 4; ++i)
            corners[i] = {centre.x + c * offsets[i].x - s * offsets[i].y,
                          centre.y + s * offsets[i].x + c * offsets[i].y};
    }
    TextureId texture = 0;
    RasterTextureCache cache;
};

TEST_F(SoftwareContextTest, DrawsQuadsUprightOrTurnedAndHonoursNestedClips) {
    const Color opaque = Color::White();
    auto upright = frame(1, [&](SoftwareDrawContext& context) {
        Vec2 corners[4] = {{10, 30}, {30, 30}, {30, 10}, {10, 10}};
        context.DrawQuad(texture, {0, 0, 8, 8}, corners, opaque); // scaled up 2.5 times
    });
    // The quad covers 20 * 20 = 400 pixels. No texel is black, so what is still black was not
    // drawn.
    EXPECT_EQ(countOf(upright, 0xFF000000u), 100 * 100 - 400);
    auto turned = frame(1, [&](SoftwareDrawContext& context) {
        Vec2 corners[4];
        // Half a side is 10 and the angle 30 degrees: the area is still 400, but the slanted edges
        // can gain or lose some pixels. The tint removes the texture's varying red, so the covered
        // pixels share one value.
        square(corners, {60, 60}, 10, 0.5236f);
        context.DrawQuad(texture, {0, 0, 8, 8}, corners, {0, 1, 1, 1});
    });
    EXPECT_NEAR(countOf(turned, 0xFFFFFF00u), 400, 40); // green and blue only
    auto clipped = frame(1, [&](SoftwareDrawContext& context) {
        context.PushClip({0, 0, 50, 50});
        // Clips are given as position and size and narrow each other: 0 to 50 and 40 to 90 leave
        // 40 to 50, a square of 100 pixels. The last fill, at 90, shows up just because both clips
        // were popped.
        context.PushClip({40, 40, 50, 50});
        context.FillRect({0, 0, 100, 100}, opaque);
        context.PopClip();
        context.PopClip();
        context.FillRect({90, 90, 10, 10}, opaque);
    });
    EXPECT_EQ(countOf(clipped, 0xFFFFFFFFu), 100 + 100); // 40..50 both ways, then the corner
}

TEST_F(SoftwareContextTest, BandsDrawTheSamePictureAsOneThread) {
    auto busy = [&](SoftwareDrawContext& context) {
        for (int i = 0; i < 40; ++i) {
            Vec2 corners[4];
            // The multipliers 37 and 53 spread the quads over the frame without chance: number 1
            // is centred at (37, 53), number 2 at (74, 6). Many cross the rows where bands meet,
            // and at an alpha of 0.6 a row drawn twice or in another order would show.
            square(corners, {static_cast<float>(i * 37 % 100), static_cast<float>(i * 53 % 100)},
                   4.0f + i % 9, 0.3f * static_cast<float>(i));
            context.DrawQuad(texture, {0, 0, 8, 8}, corners, {1, 0.5f, 0.25f, 0.6f});
            // Set once, in the middle of the loop, and popped after it, so quads 21 to 39 are
            // clipped and every band has to apply the clip from the same draw onwards.
            if (i == 20) context.PushClip({10, 5, 70, 60});
        }
        context.PopClip();
        Vertex fan[3] = {{{0, 100}, {0, 1, 0, 0.5f}, {0, 0}},
                         {{100, 0}, {1, 0, 0, 0.5f}, {1, 0}},
                         {{100, 100}, {0, 0, 1, 0.5f}, {1, 1}}};
        const int indices[3] = {0, 1, 2};
        // The texture number 0 stands for no texture here; the corner colours alone are blended.
        context.DrawTriangles(0, fan, 3, indices, 3);
        context.FillRect({5, 50, 90, 3}, {1, 1, 1, 0.3f});
    };
    std::vector<Pixel> alone = frame(1, busy);
    // A hundred rows do not divide evenly by 3 or 8, so bands of unequal height are covered too.
    for (int threads : {2, 3, 8})
        EXPECT_EQ(frame(threads, busy), alone) << threads << " threads";
}

TEST_F(SoftwareContextTest, ATextureChangedMidFrameKeepsWhatWasDrawnBeforeTheChange) {
    auto pixels = frame(2, [&](SoftwareDrawContext& context) {
        Vec2 left[4] = {{0, 8}, {8, 8}, {8, 0}, {0, 0}};
        context.DrawQuad(texture, {0, 0, 8, 8}, left, Color::White());
        Image red(2, 2);
        for (int i = 0; i < 4; ++i) {
            uint8_t* p = red.Pixel(i % 2, i / 2);
            p[0] = p[3] = 255;
        }
        // The same texture id now stands for a smaller image. The quad before it must keep the old
        // texels even if it is painted later, when the frame is finished.
        UpdateTexture(texture, std::move(red));
        Vec2 right[4] = {{50, 2}, {52, 2}, {52, 0}, {50, 0}};
        context.DrawQuad(texture, {0, 0, 2, 2}, right, Color::White());
    });
    // At one pixel per texel, pixel (7, 7) shows texel 63, whose red is 63 * 4 = 252, or 0xFC.
    EXPECT_EQ(pixels[7 * 100 + 7], 0xFFFFFFFCu); // the old texture's last texel, 252 red
    EXPECT_EQ(pixels[1 * 100 + 51], 0xFF0000FFu);
}

// Frames drawn one after another by one context reuse the rows that did not change; each must
// still be the picture a fresh context draws, and a frame that draws nothing new says so.
TEST_F(SoftwareContextTest, AFrameRedrawsOnlyWhatChangedAndStaysTheSamePicture) {
    auto scene = [&](float x, Color tint) {
        // Position and tint are captured by value because the returned function is called after
        // scene has ended. Between steps the turned square near row 70 may change, while the
        // upright one in rows 4 to 19 stays in place.
        return [=, this](SoftwareDrawContext& context) {
            context.FillRect({0, 0, 100, 100}, {0.5f, 0.5f, 0.5f, 1});
            Vec2 corners[4];
            square(corners, {x, 70}, 6, 0.4f);
            context.DrawQuad(texture, {0, 0, 8, 8}, corners, tint);
            Vec2 still[4] = {{5, 20}, {21, 20}, {21, 4}, {5, 4}};
            context.DrawQuad(texture, {0, 0, 8, 8}, still, Color::White());
        };
    };
    std::vector<Pixel> pixels(100 * 100);
    SoftwareDrawContext context(cache, 2);
    context.SetTarget(pixels.data(), 100, 100);
    // Every step goes through the same context and pixel buffer, so rows can be carried over. The
    // result of FinishFrame tells whether anything had to be drawn.
    auto draw = [&](auto frameDraw) {
        context.BeginFrame(100, 100);
        context.ClearFrame(Color::Black());
        frameDraw(context);
        return context.FinishFrame();
    };
    struct Step {
        float x;
        Color tint;
        bool changeTexture, invalidate, expectChanged;
    };
    const Step steps[] = {
        {30, Color::White(), false, false, true},     // the first frame
        {34.5f, Color::White(), false, false, true},  // moved
        {34.5f, Color::White(), false, false, false}, // the same again: nothing to draw
        {34.5f, {1, 0, 0, 0.5f}, false, false, true}, // another tint
        {34.5f, {1, 0, 0, 0.5f}, true, false, true},  // same draws, new pixels in the texture
        {34.5f, {1, 0, 0, 0.5f}, false, true, true},  // told to redraw
    };
    int index = 0;
    for (const Step& step : steps) {
        if (step.changeTexture) {
            Image image(8, 8);
            for (int i = 0; i < 64; ++i)
                image.Pixel(i % 8, i / 8)[1] = image.Pixel(i % 8, i / 8)[3] = 255;
            UpdateTexture(texture, std::move(image));
        }
        if (step.invalidate) {
            // The carried-over rows are wiped here, so the context has to be told. Since the draws
            // are those of the step before, it would otherwise take the frame as unchanged and
            // leave the zeros.
            std::fill(pixels.begin(), pixels.end(), 0u);
            context.Invalidate();
        }
        EXPECT_EQ(draw(scene(step.x, step.tint)), step.expectChanged) << "frame " << index;
        // Also checked when nothing was drawn: the buffer must then still hold the picture of the
        // previous step.
        EXPECT_EQ(pixels, frame(1, scene(step.x, step.tint))) << "frame " << index;
        ++index;
    }
}

// Draws that a later opaque draw hides are left out; what shows anywhere must stay as drawn.
TEST_F(SoftwareContextTest, WhatALaterDrawOnlyPartlyHidesStillShows) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // Red is the lowest byte of a pixel, so pure blue has its 255 in the third byte.
    const Pixel redPixel = 0xFF0000FFu, bluePixel = 0xFFFF0000u;
    struct Case {
        const char* name;
        PixelRect cover;
        Color coverColor;
        bool clipCover;
        int reddish, blue; // pixels with some red in them, and pure blue ones
    };
    // The red square has 20 * 20 = 400 pixels. The cover that starts at column 1 leaves 20 of
    // them, while one starting at 10.5 takes in the pixel whose centre is exactly 10.5 and leaves
    // out the one at 90.5: 80 * 80 = 6400 blue, and 10 * 10 of the red hidden.
    const Case cases[] = {
        {"covered whole", {0, 0, 100, 100}, blue, false, 0, 10000},
        {"covered but for a column", {1, 0, 99, 100}, blue, false, 20, 9900},
        {"covered by a half-pixel edge", {10.5f, 10.5f, 80, 80}, blue, false, 400 - 100, 6400},
        {"a translucent cover", {0, 0, 100, 100}, {0, 0, 1, 0.5f}, false, 400, 0},
        {"a cover cut by its clip", {0, 0, 100, 100}, blue, true, 400 - 100, 1600},
    };
    for (const Case& c : cases) {
        auto pixels = frame(2, [&](SoftwareDrawContext& context) {
            context.FillRect({0, 0, 20, 20}, red);
            if (c.clipCover) context.PushClip({0, 0, 50, 50});
            // The two clips together leave 10 to 50 both ways, 40 * 40 = 1600 pixels, so the cover
            // hides less than its own rectangle suggests. Judging by the rectangle would lose the
            // 300 red pixels outside the clip.
            if (c.clipCover) context.PushClip({10, 10, 40, 40});
            context.FillRect(c.cover, c.coverColor);
            if (c.clipCover) context.PopClip();
            if (c.clipCover) context.PopClip();
        });
        // Counts a pixel with any red at all, so red seen through the translucent cover counts as
        // well.
        auto reddish = std::count_if(pixels.begin(), pixels.end(), [](Pixel p) { return (p & 0xFFu) != 0; });
        EXPECT_EQ(reddish, c.reddish) << c.name;
        EXPECT_EQ(countOf(pixels, bluePixel), c.blue) << c.name;
    }
    // An opaque textured rectangle hides too, but not through a texture with holes.
    auto quad = frame(1, [&](SoftwareDrawContext& context) {
        context.FillRect({0, 0, 100, 100}, red);
        Vec2 corners[4] = {{0, 100}, {100, 100}, {100, 0}, {0, 0}};
        context.DrawQuad(texture, {0, 0, 8, 8}, corners, Color::White()); // opaque, its red varies
    });
    EXPECT_EQ(countOf(quad, redPixel), 0);
}

} // namespace

namespace {
// A streak on a transparent sheet (like the wind's): the rows and columns around it are clear.
RasterTexture streak(int w, int h, bool smooth) {
    // Starts fully transparent; the loops then fill two rows. Alpha runs from 60 + 5 * 8 = 100 to
    // 60 + 5 * 28 = 200 for a width of 32, so none of the streak's own texels is clear.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (int y = h / 2 - 1; y <= h / 2; ++y)
        for (int x = w / 4; x < w - 3; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = 255, p[1] = static_cast<uint8_t>(40 + 6 * x), p[2] = 200,
            p[3] = static_cast<uint8_t>(60 + 5 * x);
        }
    return MakeRasterTexture(rgba.data(), w, h, smooth);
}
} // namespace

// Rows and columns that would read only transparent texels are skipped: the picture is exactly
// the one drawn reading every texel, scaled, turned, tinted, shaded, and from a sheet's frame.
TEST(Raster, SkippingTransparentTexelsLeavesThePictureExactlyAsDrawnInFull) {
    for (bool smooth : {true, false}) {
        RasterTexture skipping = streak(32, 32, smooth);
        // For 32 by 32 the streak fills columns 8 to 28 and rows 15 to 16; right and bottom are
        // one past the end, giving 29 and 17.
        EXPECT_EQ(skipping.live, (IntRect{8, 15, 29, 17}));
        RasterTexture full = skipping;
        full.live = RasterTexture{}.live; // not known: every texel read
        // This frame holds the whole streak with clear texels on each side, so the skipped region
        // has to be worked out inside the frame and not just inside the sheet.
        const IntRect sheet{4, 10, 30, 22};
        const IntRect* frames[] = {nullptr, &sheet};
        int drawn = 0;
        for (float angle : {0.0f, 0.3f, 1.1f, 2.7f, 4.0f})
            for (float size : {9.0f, 31.0f, 77.0f})
                for (const IntRect* frame : frames) {
                    Frame a(96, 96, Color{0.1f, 0.2f, 0.3f, 1}), b(96, 96, Color{0.1f, 0.2f, 0.3f, 1});
                    float c = std::cos(angle) * size, s = std::sin(angle) * size;
                    const Color tints[4] = {Color{1, 0.5f, 0.25f, 0.8f}, Color{0.2f, 1, 1, 0.4f},
                                            Color::White(), Color{1, 1, 0, 1}};
                    RasterVertex quad[4];
                    const float u[4] = {0, 32, 32, 0}, v[4] = {0, 0, 32, 32}, dx[4] = {-1, 1, 1, -1},
                                dy[4] = {-1, -1, 1, 1};
                    // Corner k is turned, scaled and moved to a centre off the pixel grid. Up to
                    // an angle of 2 the corners share one tint; beyond it each has its own, which
                    // covers the shaded case.
                    for (int k = 0; k < 4; ++k)
                        quad[k] = {48.3f + dx[k] * c - dy[k] * s, 47.6f + dx[k] * s + dy[k] * c, u[k], v[k],
                                   angle > 2 ? tints[k] : tints[0]};
                    a.raster.DrawPolygon(quad, 4, &skipping, frame);
                    b.raster.DrawPolygon(quad, 4, &full, frame);
                    ASSERT_EQ(a.pixels, b.pixels)
                        << "smooth " << smooth << " angle " << angle << " size " << size;
                    // Takes the corner pixel as background and adds up the pixels that differ,
                    // because two pictures without a streak would also be equal.
                    drawn += 96 * 96 - a.count(a.word(0, 0));
                }
        EXPECT_GT(drawn, 1000) << "the streak shows";
    }
    Frame clear(16, 16);
    std::vector<uint8_t> none(8 * 8 * 4, 0);
    RasterTexture empty = MakeRasterTexture(none.data(), 8, 8, true);
    // With no visible texel the live rectangle is empty, and drawing the texture over the whole
    // frame must leave it black.
    EXPECT_TRUE(empty.live.Empty());
    RasterVertex quad[4] = {corner(0, 0, Color::White(), 0, 0), corner(16, 0, Color::White(), 8, 0),
                            corner(16, 16, Color::White(), 8, 8), corner(0, 16, Color::White(), 0, 8)};
    clear.raster.DrawPolygon(quad, 4, &empty);
    EXPECT_EQ(clear.count(0xFF000000u), 16 * 16);
}
