/*
 * Checks which world points fall inside circle, box and polygon hit areas, and which area a search
 * picks when several overlap. Shapes are given in the object's own units, and its position,
 * rotation and scale carry them into the world, so most tests move one object and probe points
 * just inside and just outside the expected outline. HitArea::Find then looks through all live
 * areas in the world, which the fixture resets around each test.
 */
#include "engine/HitArea.h"
#include "EffectsFixture.h"
#include "engine/Sprite.h"

using engine::BoxHitArea;
using engine::CircleHitArea;
using engine::GameObject;
using engine::HitArea;
using engine::PolygonHitArea;
using engine::Vec2;

namespace {

class HitAreaTest : public effects_test::EffectsTest {
protected:
    // A 100 x 50 pixel sprite at 100 pixels per unit: one unit wide, half a unit high.
    engine::Sprite sprite{"button", 0, {0, 0, 100, 50}, 100, {0.5f, 0.5f}};

    // The sprite has to be in place before a hit area is added, since circle and box take their
    // first size from it. It belongs to the fixture, and the object only points to it.
    GameObject* withSprite(const char* name) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<engine::SpriteRenderer>()->sprite = &sprite;
        return object;
    }
    static PolygonHitArea* polygon(GameObject* object, std::vector<Vec2> points) {
        auto* area = object->AddComponent<PolygonHitArea>();
        area->points = std::move(points);
        return area;
    }
};

struct PointCase {
    Vec2 point;
    bool inside;
};

void expectCases(const HitArea& area, std::initializer_list<PointCase> cases) {
    // A failed expectation prints its point, because all cases of a list report from the same
    // place.
    for (const PointCase& c : cases)
        EXPECT_EQ(area.OverlapPoint(c.point), c.inside) << "at (" << c.point.x << ", " << c.point.y << ")";
}

TEST_F(HitAreaTest, CircleTakesTheSpriteBoundsAndStaysRoundWhenMirroredAndScaled) {
    GameObject* button = withSprite("leftMoveButton");
    button->transform().SetPosition({-7, 2.5f, -0.2f});
    button->transform().SetLocalScale({-1.5f, 1.5f, 1});
    auto* area = button->AddComponent<CircleHitArea>();
    // Half of the sprite's longer side, which is one unit wide. The scale of -1.5 then counts by
    // its size alone and gives 0.75. The last point, 0.55 off on both axes, is about 0.78 away:
    // within the bounding square but outside the circle.
    EXPECT_FLOAT_EQ(area->radius, 0.5f);
    // Radius 0.5 × 1.5 in the world, in every direction.
    expectCases(*area, {{{-7, 2.5f}, true},
                        {{-7 + 0.74f, 2.5f}, true},
                        {{-7 - 0.74f, 2.5f}, true},
                        {{-7, 2.5f + 0.74f}, true},
                        {{-7, 2.5f - 0.76f}, false},
                        {{-7 + 0.55f, 2.5f + 0.55f}, false}});
}

TEST_F(HitAreaTest, CircleFollowsAnOffCentrePivot) {
    // With the pivot in the corner the sprite reaches from 0 to 1 and from 0 to 0.5, so the
    // circle's centre moves to (0.5, 0.25). The point at x -0.1 is 0.6 away from it, beyond the
    // radius of 0.5.
    sprite.pivot = {0, 0};
    auto* area = withSprite("dot")->AddComponent<CircleHitArea>();
    expectCases(*area, {{{0.5f, 0.25f}, true}, {{0.95f, 0.25f}, true}, {{-0.1f, 0.25f}, false}});
}

TEST_F(HitAreaTest, BoxFollowsRotationAndNonUniformScale) {
    GameObject* drop = withSprite("hardDropButton");
    auto* area = drop->AddComponent<BoxHitArea>();
    EXPECT_EQ(area->size, Vec2(1, 0.5f));
    drop->transform().SetPosition({2.5f, 4});
    drop->transform().SetLocalScale({8, 9, 1}); // 8 x 4.5 units
    // The box covers x -1.5 to 6.5 and y 1.75 to 6.25. After the quarter turn below it covers x
    // 0.25 to 4.75 and y 0 to 8.
    expectCases(*area, {{{2.5f, 4}, true},
                        {{-1.4f, 4}, true},
                        {{6.45f, 6.2f}, true},
                        {{6.6f, 4}, false},
                        {{2.5f, 6.3f}, false}});
    drop->transform().SetEulerAngles({0, 0, 90}); // now 4.5 wide, 8 high
    expectCases(*area, {{{2.5f, 7.9f}, true}, {{2.5f, 0.1f}, true}, {{5, 4}, false}, {{0.3f, 4}, true}});
}

TEST_F(HitAreaTest, ConcavePolygonLeavesItsNotchesOut) {
    // The arrow: a point at the left, a square body at the right; the notches above and below the
    // point's edges are outside.
    GameObject* arrow = GameObject::Create("rightMoveButton");
    auto* area = polygon(arrow, {{0, 2}, {-2, 0}, {0, -2}, {2, -2}, {2, 2}});
    // The upper slanted edge follows y = x + 2. At x -1.5 it is at 0.5, so y 1 is outside; at x
    // -0.5 it is at 1.5, so y 1.2 is inside.
    expectCases(*area, {{{1, 0}, true},
                        {{-1.5f, 0}, true},
                        {{-1.5f, 1}, false},
                        {{-0.5f, 1.2f}, true},
                        {{-1, -1.5f}, false},
                        {{1.9f, 1.9f}, true},
                        {{2.1f, 0}, false}});
    // A genuinely concave shape: a U whose gap is outside.
    auto* u =
        polygon(GameObject::Create("u"), {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    expectCases(*u, {{{0.5f, 2}, true}, {{2.5f, 2}, true}, {{1.5f, 2}, false}, {{1.5f, 0.5f}, true}});
}

TEST_F(HitAreaTest, PolygonTurnsAndMirrorsWithItsObject) {
    // Turned -90 degrees: the point (left in its own units) faces up, the body lies below.
    GameObject* arrow = GameObject::Create("softDropButton");
    auto* area = polygon(arrow, {{0, 2}, {-2, 0}, {0, -2}, {2, -2}, {2, 2}});
    arrow->transform().SetPosition({10, 10});
    arrow->transform().SetEulerAngles({0, 0, -90});
    // The turn takes (x, y) to (y, -x), so the tip at (-2, 0) lands at (10, 12) in the world and
    // the body fills y 8 to 10.
    expectCases(*area, {{{10, 8.5f}, true},
                        {{11.9f, 8.1f}, true},
                        {{10, 11.9f}, true},
                        {{11.5f, 11}, false},
                        {{11.9f, 11.9f}, false},
                        {{10, 7.9f}, false}});
    // Mirrored along x: the point faces right.
    arrow->transform().SetEulerAngles({0, 0, 0});
    arrow->transform().SetLocalScale({-0.5f, 0.5f, 1});
    // The tip is now at (11, 10) and the body starts at x 9. A negative scale reverses the order
    // of the corners, which must not swap inside and outside.
    expectCases(*area,
                {{{10.75f, 10}, true}, {{10.75f, 10.5f}, false}, {{9.1f, 10.9f}, true}, {{8.9f, 10}, false}});
}

TEST_F(HitAreaTest, TwoHalvesOfASharedDiscEachTakeTheirSide) {
    // The edge from (3, -3) to (-3, 3) runs through the object's origin, so this outline and the
    // same one turned by 180 degrees meet along it without covering each other's side.
    std::vector<Vec2> half = {{5, 5}, {5, -3}, {3, -3}, {-3, 3}, {-3, 5}};
    GameObject* ccw = GameObject::Create("ccwRotateButton");
    GameObject* cw = GameObject::Create("cwRotateButton");
    polygon(ccw, half);
    polygon(cw, half);
    for (GameObject* o : {ccw, cw})
        o->transform().SetPosition({20, 8});
    ccw->transform().SetEulerAngles({0, 0, 180});
    EXPECT_EQ(&HitArea::Find({22, 10})->gameObject(), cw);
    EXPECT_EQ(&HitArea::Find({18, 6})->gameObject(), ccw);
    EXPECT_EQ(HitArea::Find({30, 8}), nullptr);
}

TEST_F(HitAreaTest, FindPrefersTheNearestAndSkipsHiddenMaskedAndDestroyedAreas) {
    GameObject* back = GameObject::Create("back");
    GameObject* front = GameObject::Create("front");
    back->AddComponent<BoxHitArea>()->size = {4, 4};
    front->AddComponent<BoxHitArea>()->size = {2, 2};
    front->transform().SetPosition({0, 0, -1});
    // The smaller z wins, here -1 against 0. At x 1.5 only the larger box, which reaches to 2, is
    // hit.
    EXPECT_EQ(&HitArea::Find({0, 0})->gameObject(), front);
    EXPECT_EQ(&HitArea::Find({1.5f, 0})->gameObject(), back);
    std::vector<HitArea*> all;
    // Returns the nearest area as Find does and also collects each one under the point.
    EXPECT_EQ(&HitArea::OverlapPointAll({0, 0}, all)->gameObject(), front);
    EXPECT_EQ(all.size(), 2u);

    front->SetLayer(5);
    // The mask has one bit per layer, and this one admits all layers but 5.
    EXPECT_EQ(&HitArea::Find({0, 0}, ~(1u << 5))->gameObject(), back);
    front->SetActive(false);
    EXPECT_EQ(&HitArea::Find({0, 0})->gameObject(), back);
    GameObject::Destroy(back);
    // Destroyed objects leave during a world step. The front box is still inactive, so nothing
    // remains to be found.
    Frames(1);
    EXPECT_EQ(HitArea::Find({0, 0}), nullptr);
}

TEST_F(HitAreaTest, DegenerateShapesCatchNothing) {
    GameObject* flat = GameObject::Create("flat");
    auto* box = flat->AddComponent<BoxHitArea>();
    // A zero scale flattens the box to a line and cannot be inverted, so even its own centre must
    // miss.
    flat->transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(box->OverlapPoint({0, 0}));
    // Two points enclose no area, so the middle of the line between them is no hit.
    auto* line = polygon(GameObject::Create("line"), {{0, 0}, {1, 1}});
    EXPECT_FALSE(line->OverlapPoint({0.5f, 0.5f}));
}

} // namespace
