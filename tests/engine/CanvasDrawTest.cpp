/*
 * Draws a canvas into a recording context instead of a screen and checks the resulting operations:
 * their kind, order, place, colour and the part of the texture they read. image places an element
 * from the lower left in canvas units, and draw runs one whole redraw into a fresh context and
 * returns what it recorded. Expected places are in pixels from the top left, so a height of u
 * units lies at 720 - 1.2 * u. Some tests also compare the counters of UiText around a draw to see
 * that text work was not done needlessly.
 */
#include "CanvasFixture.h"
#include "engine/DrawContext.h"
#include "engine/UiImage.h"
#include "engine/UiMask.h"
#include "engine/UiOutline.h"
#include "engine/UiText.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Keeps what the canvas draws, in screen pixels (origin top left).
class RecordingContext : public DrawContext {
public:
    // Which fields carry data depends on kind: points is filled for triangles alone, which in turn
    // leave rect and source at zero, and a pop carries nothing but its kind.
    struct Op {
        std::string kind; // "quad", "triangles", "fill", "push", "pop"
        TextureId texture = 0;
        PixelRect source, rect; // rect: the drawn (or clipped) area
        Color color;
        std::vector<Vec2> points;
    };
    std::vector<Op> ops;

    const Camera* camera() const override { return nullptr; }
    // Matches the size the fixture gives to Device; the expected rectangles rest on both being
    // 1280 x 720.
    int screenWidth() const override { return 1280; }
    int screenHeight() const override { return 720; }
    Vec3 WorldToPixel(Vec3 world) const override { return world; }
    // Takes the rectangle from two opposite corners, c[3] as its top left and c[1] as its lower
    // right, which fits quads with sides parallel to the screen. Corners (12, 696) and (24, 708)
    // give a rect at (12, 696) of size 12 x 12.
    void DrawQuad(TextureId texture, const PixelRect& source, const Vec2 c[4], Color tint) override {
        ops.push_back(
            {"quad", texture, source, {c[3].x, c[3].y, c[1].x - c[3].x, c[1].y - c[3].y}, tint, {}});
    }
    // Keeps the vertices and ignores the indices, since the tests only ask where the points lie.
    // The colour is read from the first vertex, so there must be at least one.
    void DrawTriangles(TextureId texture, const Vertex* v, int count, const int*, int) override {
        Op op{"triangles", texture, {}, {}, v[0].color, {}};
        for (int i = 0; i < count; ++i)
            op.points.push_back(v[i].position);
        ops.push_back(op);
    }
    void FillRect(const PixelRect& rect, Color color) override {
        ops.push_back({"fill", 0, {}, rect, color, {}});
    }
    // The clip is noted but not applied, so later operations are recorded with the full size they
    // were given.
    void PushClip(const PixelRect& rect) override { ops.push_back({"push", 0, {}, rect, {}, {}}); }
    void PopClip() override { ops.push_back({"pop", 0, {}, {}, {}, {}}); }
};

// Makes a sprite over a blank texture with the same border on all four sides. The static vector
// owns the sprites until the program ends, because the images get plain pointers; growing the
// vector moves the owners, not the sprites, so earlier pointers stay valid.
const Sprite* testSprite(int w, int h, float border = 0) {
    static std::vector<std::unique_ptr<Sprite>> kept;
    auto sprite = std::make_unique<Sprite>();
    sprite->texture = CreateTexture(Image(w, h));
    sprite->rect = {0, 0, float(w), float(h)};
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = border;
    kept.push_back(std::move(sprite));
    return kept.back().get();
}

// The slack allows for edges rounded to whole pixels: each edge may move by half a pixel, and so
// the size by a whole one.
void expectRect(const PixelRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.51f);
    EXPECT_NEAR(r.y, y, 0.51f);
    EXPECT_NEAR(r.w, w, 1.01f);
    EXPECT_NEAR(r.h, h, 1.01f);
}

class CanvasDrawTest : public CanvasFixture {
protected:
    // An image at canvas (x, y) of size (w, h) from the lower left.
    UiImage* image(const std::string& name, Transform& parent, float x, float y, float w, float h,
                   const Sprite* sprite = nullptr) {
        UiImage* i = UiFactory::CreateImage(name, parent, sprite);
        UiRect* r = i->rect();
        r->SetAnchor({0, 0});
        r->pivot = {0, 0};
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        return i;
    }
    std::vector<RecordingContext::Op> draw() {
        RecordingContext context;
        canvas->Draw(context);
        return context.ops;
    }
};

TEST_F(CanvasDrawTest, HierarchyOrderAndHiddenElements) {
    UiImage* back = image("back", *root, 0, 0, 100, 100);
    back->color = {1, 0, 0, 1};
    UiImage* child = image("child", back->transform(), 10, 10, 10, 10);
    child->color = {0, 1, 0, 1};
    UiImage* front = image("front", *root, 50, 50, 100, 100);
    front->color = {0, 0, 1, 1};
    auto ops = draw();
    // The order is parent, its child, then the next sibling, so front is drawn over both.
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].color, back->color);
    EXPECT_EQ(ops[1].color, child->color);
    EXPECT_EQ(ops[2].color, front->color);
    // Canvas (10, 10) size 10 at 1.2 pixels a unit, from the top of a 720-pixel screen.
    expectRect(ops[1].rect, 12, 720 - 24, 12, 12);

    // Deactivating the object takes its child along, while front loses only its own graphic by
    // being disabled.
    back->gameObject().SetActive(false);
    front->SetEnabled(false);
    EXPECT_TRUE(draw().empty());
}

TEST_F(CanvasDrawTest, MasksClipTheirChildren) {
    UiImage* viewport = image("viewport", *root, 100, 100, 200, 100);
    // Without its own graphic the mask leaves just the clip around the row; the viewport's image
    // would otherwise be a fourth operation.
    viewport->gameObject().AddComponent<UiMask>()->showMaskGraphic = false;
    image("row", viewport->transform(), 0, 0, 50, 50);
    auto ops = draw();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, "push");
    // The box reaches up to unit 200, which is 240 pixels above the lower edge of the screen.
    expectRect(ops[0].rect, 120, 720 - 240, 240, 120);
    EXPECT_EQ(ops[1].kind, "fill");
    EXPECT_EQ(ops[2].kind, "pop");
}

TEST_F(CanvasDrawTest, GraphicsOffScreenOrMaskedAwayAreSkipped) {
    image("offscreen", *root, -300, 0, 100, 100);
    UiImage* viewport = image("viewport", *root, 100, 100, 200, 100);
    viewport->gameObject().AddComponent<UiMask>()->showMaskGraphic = false;
    // Lies at canvas y -100 to -50, below the viewport's 100 to 200.
    image("below", viewport->transform(), 0, -200, 50, 50);
    UiText* hidden = UiFactory::CreateText("row", viewport->transform(), "far below", 30);
    hidden->rect()->anchoredPosition = {0, -400};
    // Taken before the draw, to show that the hidden text is skipped without even being laid out.
    long layouts = UiText::LayoutCount();
    auto ops = draw();
    ASSERT_EQ(ops.size(), 2u); // only the mask's clip, pushed and popped
    EXPECT_EQ(UiText::LayoutCount(), layouts);
    // Overflowing text counts by where its lines are: here they reach up into view.
    hidden->verticalOverflow = VerticalOverflow::Overflow;
    EXPECT_EQ(draw().size(), 2u);
    hidden->SetText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14");
    // Lower alignment stands the block on the box's lower edge and lets it grow upward. Fourteen
    // lines of size 30 make roughly 420 units, enough to climb into the viewport and add a third
    // operation.
    hidden->alignment = TextAlignment::LowerLeft;
    EXPECT_EQ(draw().size(), 3u);
}

TEST_F(CanvasDrawTest, OutlinesDrawFourMovedCopiesFirst) {
    UiImage* i = image("i", *root, 100, 100, 50, 50);
    auto* outline = i->gameObject().AddComponent<UiOutline>();
    outline->effectColor = {0, 0, 0, 1};
    outline->effectDistance = {1, -1};
    auto ops = draw();
    ASSERT_EQ(ops.size(), 5u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ops[k].color, (Color{0, 0, 0, 1}));
        // Compares distances without their sign, which leaves open which copy goes to which
        // corner. One unit is 1.2 pixels, and 0.6 leaves room for rounding.
        EXPECT_NEAR(std::abs(ops[k].rect.x - ops[4].rect.x), 1.2f, 0.6f);
        EXPECT_NEAR(std::abs(ops[k].rect.y - ops[4].rect.y), 1.2f, 0.6f);
    }
    // The image itself comes last, so it covers the copies.
    EXPECT_EQ(ops[4].color, Color::White());
}

TEST_F(CanvasDrawTest, SlicedImagesKeepTheirBorders) {
    const Sprite* sprite = testSprite(30, 30, 10);
    UiImage* i = image("panel", *root, 0, 0, 200, 100, sprite);
    i->type = ImageType::Sliced;
    auto ops = draw();
    // Three by three pieces, with the lower-left corner at index 0 and the centre at 4. The centre
    // measures 200 - 20 by 100 - 20 units, which is 216 x 96 pixels, and its top at unit 90 is 108
    // pixels up.
    ASSERT_EQ(ops.size(), 9u);
    // Lower-left corner: 10 sprite pixels = 10 units = 12 screen pixels, from the sprite's corner.
    expectRect(ops[0].rect, 0, 720 - 12, 12, 12);
    EXPECT_EQ(ops[0].source.x, 0);
    // Texture rows count from the top, so the lowest 10 of 30 rows start at 20.
    EXPECT_EQ(ops[0].source.y, 20);
    // The centre stretches.
    expectRect(ops[4].rect, 12, 720 - 108, 216, 96);
}

TEST_F(CanvasDrawTest, FilledImagesShowTheirPart) {
    const Sprite* sprite = testSprite(40, 40);
    UiImage* i = image("meter", *root, 0, 0, 100, 100, sprite);
    i->type = ImageType::Filled;
    i->fillAmount = 0.25f;

    i->fillMethod = FillMethod::Horizontal;
    i->fillOrigin = FillOrigin::Left;
    auto ops = draw();
    ASSERT_EQ(ops.size(), 1u);
    expectRect(ops[0].rect, 0, 720 - 120, 30, 120); // the leftmost quarter
    // The source is cut by the same quarter as the box, 10 of 40 pixels, so the picture is cropped
    // and not squeezed.
    EXPECT_EQ(ops[0].source.w, 10);

    i->fillMethod = FillMethod::Vertical;
    i->fillOrigin = FillOrigin::Bottom;
    ops = draw();
    ASSERT_EQ(ops.size(), 1u);
    expectRect(ops[0].rect, 0, 720 - 30, 120, 30); // the lowest quarter
    EXPECT_EQ(ops[0].source.y, 30);                // the texture's bottom rows
    EXPECT_EQ(ops[0].source.h, 10);

    // The origin is still Bottom from the step before, and a quarter of the circle is 90 degrees.
    i->fillMethod = FillMethod::Radial360;
    ops = draw();
    ASSERT_EQ(ops.size(), 1u);
    ASSERT_EQ(ops[0].kind, "triangles");
    // Clockwise from the bottom: the lower-left quarter of the box.
    for (Vec2 p : ops[0].points) {
        // The box is 120 pixels wide and high, so its centre lies 60 from each edge; the 0.01 is
        // for float error.
        EXPECT_LE(p.x, 60.01f);
        EXPECT_GE(p.y, 720 - 60.01f);
    }

    i->fillAmount = 0;
    EXPECT_TRUE(draw().empty());
    // An amount above 1 counts as full. The method is still radial, but triangles are recorded
    // without a rect, so this check also shows that a full circle is drawn as a plain rectangle.
    i->fillAmount = 1.4f;
    ops = draw();
    ASSERT_EQ(ops.size(), 1u);
    expectRect(ops[0].rect, 0, 720 - 120, 120, 120);
}

TEST_F(CanvasDrawTest, PreserveAspectAndTiles) {
    const Sprite* wide = testSprite(40, 20);
    UiImage* i = image("icon", *root, 0, 0, 100, 100, wide);
    i->preserveAspect = true;
    auto ops = draw();
    ASSERT_EQ(ops.size(), 1u);
    expectRect(ops[0].rect, 0, 720 - 60, 120, 60); // 100 x 50, on the pivot's side (the bottom)

    i->preserveAspect = false;
    i->type = ImageType::Tiled;
    i->rect()->sizeDelta = {100, 30}; // tiles of 40 x 20 units: 3 columns (the last cut) by 2 rows
    ops = draw();
    ASSERT_EQ(ops.size(), 6u);
    // Tiles go along a row first, so index 2 is the third column. It has 100 - 2 * 40 = 20 units
    // left and reads 20 of the sprite's 40 pixels.
    EXPECT_EQ(ops[2].source.w, 20);
}

TEST_F(CanvasDrawTest, TextDrawsOnePixelExactTextureThatStaysTheSame) {
    UiText* text = UiFactory::CreateText("score", *root, "<b>Score</b> 10", 30);
    UiRect* r = text->rect();
    r->SetAnchor({0, 0});
    r->pivot = {0, 0};
    r->anchoredPosition = {100, 100};
    r->sizeDelta = {300, 60};
    text->color = {1, 1, 1, 0.5f};
    auto ops = draw();
    ASSERT_EQ(ops.size(), 1u);
    // Equal sizes and a whole x position map each texture pixel to one screen pixel, so the glyphs
    // are not blurred by scaling.
    EXPECT_EQ(ops[0].rect.w, ops[0].source.w);
    EXPECT_EQ(ops[0].rect.h, ops[0].source.h);
    EXPECT_EQ(ops[0].rect.x, std::round(ops[0].rect.x));
    // The alpha arrives as the tint of the quad.
    EXPECT_FLOAT_EQ(ops[0].color.a, 0.5f);
    long rasters = UiText::RasterCount();
    auto again = draw();
    EXPECT_EQ(again[0].texture, ops[0].texture);
    EXPECT_EQ(UiText::RasterCount(), rasters);
    text->SetText("");
    EXPECT_TRUE(draw().empty());
}

TEST_F(CanvasDrawTest, TheCaretStandsBeforeItsCharacter) {
    UiText* text = UiFactory::CreateText("entry", *root, "ab cd", 30);
    UiRect* r = text->rect();
    r->SetAnchor({0, 0});
    r->pivot = {0, 0};
    r->sizeDelta = {400, 60};
    text->showCaret = true;
    // Redraws with the caret at the index and returns the x of the first fill. This finds the
    // caret because the text itself is drawn from a texture and not as a fill. If no caret is
    // drawn, the -1 fails the checks against 0.
    auto caretX = [&](int index) {
        text->caretIndex = index;
        for (const auto& op : draw())
            if (op.kind == "fill") return op.rect.x;
        return -1.0f;
    };
    float start = caretX(0), afterB = caretX(2), afterSpace = caretX(3), end = caretX(-1);
    EXPECT_NEAR(start, 0, 0.5f);
    EXPECT_GT(afterB, start);
    EXPECT_GT(afterSpace, afterB);
    EXPECT_GT(end, afterSpace);
    // An index past the end is treated like -1: the caret stands after the last character.
    EXPECT_EQ(caretX(99), end);
    text->SetText("");
    // An empty text draws no glyphs, yet its caret must still appear at the start.
    EXPECT_NEAR(caretX(-1), 0, 0.5f);
}

TEST_F(CanvasDrawTest, AHugeTextIsCutToABoundedTexture) {
    std::string lines;
    for (int i = 0; i < 3000; ++i)
        lines += "line " + std::to_string(i) + "\n";
    UiText* text = UiFactory::CreateText("log", *root, lines, 30);
    text->verticalOverflow = VerticalOverflow::Overflow;
    // Each of the 3000 lines ends in a newline, so an empty last line follows. The layout keeps
    // them all; at some 36 pixels a line they would need over 100,000 rows, and only the texture
    // is cut.
    EXPECT_EQ(text->lineCount(), 3001);
    auto ops = draw();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_LE(ops[0].source.h, 4096);
}

} // namespace
