/*
 * Checks how a sprite narrower than its renderer's minimum pixel width is drawn. The fixture
 * builds a renderer around one shared sprite, the test draws it into a recording context, and the
 * recorded vertices show the resulting width, alpha and position. No window or image comparison is
 * involved.
 */
#include "engine/Sprite.h"
#include "EffectsFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::SpriteRenderer;

namespace {

class SpriteTest : public effects_test::EffectsTest {
protected:
    // A gradient sprite one unit square, drawn without a camera (world units are pixels).
    SpriteRenderer* thinSprite(float width) {
        // 100 pixels at 100 per unit make the quad one unit wide, so the x scale below is the
        // drawn width itself. The pivot at half the width puts the axis at x = 50.
        sprite_.rect = {0, 0, 100, 100};
        sprite_.pixelsPerUnit = 100;
        sprite_.pivot = {0.5f, 0};
        auto* renderer = GameObject::Create("Stem")->AddComponent<SpriteRenderer>();
        renderer->sprite = &sprite_;
        renderer->material = engine::Material::Gradient();
        renderer->material.colorBase = {0, 1, 0, 1};
        renderer->material.colorTip = {1, 1, 0, 1};
        renderer->transform().SetPosition({50, 50, 0});
        renderer->transform().SetLocalScale({width, 40, 1});
        return renderer;
    }
    static float widthOf(const effects_test::RecordingDrawContext::Call& call) {
        return (call.vertices[1].position - call.vertices[0].position).Length();
    }
    // Renderers keep a pointer to this sprite, so it lives in the fixture and outlasts the helper
    // that sets it up.
    Sprite sprite_;
};

} // namespace

TEST_F(SpriteTest, ThinSpritesAreWidenedAndFaintedToTheirMinimumWidth) {
    struct Case {
        float width, minimum, drawnWidth, alpha;
    } cases[] = {
        {0.5f, 2, 2, 0.25f}, // a quarter as wide: four times the width at a quarter of the colour
        {1, 2, 2, 0.5f},
        {3, 2, 3, 1},       // wide enough already
        {0.5f, 0, 0.5f, 1}, // no minimum
    };
    for (const Case& c : cases) {
        SpriteRenderer* renderer = thinSprite(c.width);
        renderer->minPixelWidth = c.minimum;
        effects_test::RecordingDrawContext context;
        renderer->Draw(context);
        ASSERT_EQ(context.calls.size(), 1u);
        const auto& call = context.calls[0];
        EXPECT_NEAR(widthOf(call), c.drawnWidth, 1e-4) << c.width;
        EXPECT_NEAR(call.vertices[0].color.a, c.alpha, 1e-5) << c.width;
        EXPECT_NEAR(call.vertices[2].color.a, c.alpha, 1e-5) << c.width;
        // Vertex 2 takes the tip colour, whose red is 1 where the base has 0; fainting may change
        // alpha alone.
        EXPECT_EQ(call.vertices[2].color.r, 1) << "the gradient stays";
        // still centred on its axis
        EXPECT_NEAR((call.vertices[0].position.x + call.vertices[1].position.x) / 2, 50, 1e-4);
        GameObject::Destroy(&renderer->gameObject());
        Frames(1);
    }
}
