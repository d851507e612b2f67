/*
 * Draws small meshes through a MeshRenderer into a context that records the calls instead of
 * painting them, then checks the recorded screen vertices, indices and triangle counts. The usual
 * flow is to make a camera, make a primitive or a hand-written mesh, set its transform and flags,
 * call Draw and read the result. The triangle count is kept in the renderer and belongs to its
 * latest Draw, so it has to be read after drawing. With the orthographic camera one world unit is
 * 72 pixels and the origin lands at (640, 360), which is where the pixel numbers below come from.
 */
#include "engine/Mesh.h"
#include "EffectsFixture.h"

#include <cmath>
#include <iterator>
#include <memory>

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Primitives;
using engine::Vec3;

namespace {

class MeshTest : public effects_test::EffectsTest {
protected:
    // Draws once into a throwaway context and returns the count that Draw left in the renderer.
    // The count covers that draw alone, so a test can change the pose and call this again.
    static int drawn(MeshRenderer* renderer, const engine::Camera* camera) {
        effects_test::RecordingDrawContext context(camera);
        renderer->Draw(context);
        return renderer->drawnTriangles();
    }
    // With this camera positions are divided by depth, so a point level with or behind the eye has
    // no valid place on screen until the mesh has been clipped.
    static engine::Camera* perspectiveCamera(Vec3 at) {
        auto* object = GameObject::Create("Flower Camera");
        object->transform().SetPosition(at);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->orthographic = false;
        return camera;
    }
};

TEST_F(MeshTest, PrimitivesHaveTheirVertexAndTriangleCounts) {
    const Mesh& sphere = *Primitives::SphereMesh();
    constexpr int S = Primitives::SphereSegments, R = Primitives::SphereRings;
    // The seam column is stored twice, hence S + 1 vertices around, and both poles count as rows,
    // hence R + 1 rows.
    EXPECT_EQ(sphere.vertexCount(), (S + 1) * (R + 1));
    // R bands of S quads would give 2 * S * R triangles, but the two bands at the poles have one
    // triangle per segment instead of two, which takes away 2 * S and leaves S * (R - 1) * 2.
    EXPECT_EQ(sphere.triangleCount(), S * (R - 1) * 2);
    const Mesh& cube = *Primitives::CubeMesh();
    // Six faces with four corners each: the faces share no vertices, although the cube has just
    // eight distinct corners.
    EXPECT_EQ(cube.vertexCount(), 24);
    EXPECT_EQ(cube.triangleCount(), 12);
    // One unit across, centred.
    EXPECT_FLOAT_EQ(sphere.minY(), -0.5f);
    EXPECT_FLOAT_EQ(sphere.maxY(), 0.5f);
    EXPECT_FLOAT_EQ(cube.maxY(), 0.5f);

    GameObject* ball = Primitives::CreateSphere("GardenGroundMound");
    auto* renderer = ball->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->lit);
    EXPECT_EQ(ball->name(), "GardenGroundMound");
}

TEST_F(MeshTest, OnlyFacesTowardsTheCameraAreDrawn) {
    auto* camera = OrthoCamera();
    auto* cube = Primitives::CreateCube()->GetComponent<MeshRenderer>();
    EXPECT_EQ(drawn(cube, camera), 2) << "the face towards the camera";
    // Turned 45 degrees about y, two side faces are in view at two triangles each. The extra tilt
    // of 30 degrees below brings in a third face for 6, and twoSided adds the three hidden faces
    // for 12.
    cube->transform().SetEulerAngles({0, 45, 0});
    EXPECT_EQ(drawn(cube, camera), 4);
    cube->transform().SetEulerAngles({30, 45, 0});
    EXPECT_EQ(drawn(cube, camera), 6);
    cube->twoSided = true;
    EXPECT_EQ(drawn(cube, camera), 12);

    auto* sphere = Primitives::CreateSphere()->GetComponent<MeshRenderer>();
    int front = drawn(sphere, camera);
    // About half of a sphere faces the viewer. The band of 40 to 60 percent leaves room for
    // triangles near the outline, which may fall on either side.
    EXPECT_GT(front, sphere->mesh->triangleCount() * 4 / 10);
    EXPECT_LT(front, sphere->mesh->triangleCount() * 6 / 10);
}

TEST_F(MeshTest, MirroredObjectsStillShowTheirFront) {
    auto* camera = OrthoCamera();
    auto* cube = Primitives::CreateCube()->GetComponent<MeshRenderer>();
    // A negative scale on one axis reverses the winding of the triangles on screen, so a facing
    // test that ignored the mirroring would drop the near face and keep the far one.
    cube->transform().SetLocalScale({-1, 1, 1});
    EXPECT_EQ(drawn(cube, camera), 2);
    effects_test::RecordingDrawContext context(camera);
    cube->Draw(context);
    // The drawn face is the near one (z = -0.5), not the far one.
    for (const auto& v : context.calls[0].vertices)
        EXPECT_NEAR(std::fabs(v.position.x - 640), 36, 0.01f);
}

TEST_F(MeshTest, TrianglesAreDrawnFarToNear) {
    auto* camera = OrthoCamera();
    auto* sphere = Primitives::CreateSphere()->GetComponent<MeshRenderer>();
    sphere->twoSided = true; // back faces too, so the order matters
    sphere->transform().SetLocalScale({2, 2, 2});
    effects_test::RecordingDrawContext context(camera);
    sphere->Draw(context);
    // With a single call, the order of its indices is the drawing order, which is what the rest of
    // the test examines.
    ASSERT_EQ(context.calls.size(), 1u);
    const auto& call = context.calls[0];
    // Seen straight on, the far half of the sphere shows its triangles turned the other way round
    // on screen; all of them must come before any of the near half.
    ASSERT_EQ(call.indices.size() % 3, 0u);
    std::vector<float> areas;
    for (size_t t = 0; t < call.indices.size(); t += 3) {
        const auto &a = call.vertices[call.indices[t]].position,
                   &b = call.vertices[call.indices[t + 1]].position,
                   &c = call.vertices[call.indices[t + 2]].position;
        // Twice the signed area. Screen y runs downwards, so a clockwise triangle is positive: (0,
        // 0), (1, 0), (0, 1) gives 1 * 1 - 0 * 0 = 1.
        areas.push_back((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    // Back faces (negative area on screen) all come before front faces.
    size_t firstFront = 0;
    // Triangles seen exactly edge-on have no area and count with the back faces here. In the check
    // that follows, slightly negative areas are let through, as rounding can tip such a sliver
    // either way.
    while (firstFront < areas.size() && areas[firstFront] <= 0)
        ++firstFront;
    for (size_t i = firstFront; i < areas.size(); ++i)
        EXPECT_GE(areas[i], -1e-3f) << "a far triangle drawn after a near one at " << i;
    EXPECT_GT(firstFront, 0u);
}

// A renderer that drew the mesh before, in another pose or with other triangles, draws each new
// pose exactly as one drawing it for the first time.
TEST_F(MeshTest, EachFrameDrawsWhatAFirstDrawWould) {
    auto* camera = OrthoCamera();
    auto* sphere = Primitives::CreateSphere()->GetComponent<MeshRenderer>();
    sphere->twoSided = true; // back faces too, so the order matters
    sphere->transform().SetLocalScale({2, 2, 2});
    const auto whole = std::make_shared<Mesh>(*sphere->mesh);
    // A copy of its own, so that cutting the index list in half leaves the whole mesh as it was.
    auto fewer = std::make_shared<Mesh>(*whole);
    fewer->indices.resize(fewer->indices.size() / 2);
    // The order of the frames matters, as each one starts from what the previous draw left in the
    // renderer: the same pose twice, a turn of one degree, a half turn that swaps near and far,
    // then half the triangles and the full mesh again in one pose.
    struct Frame {
        Vec3 turn;
        std::shared_ptr<Mesh> mesh;
    } frames[] = {
        {{0, 0, 0}, whole},   {{0, 0, 0}, whole},   {{1, 0, 0}, whole},   {{180, 0, 0}, whole},
        {{180, 0, 0}, whole}, {{90, 30, 0}, fewer}, {{90, 30, 0}, whole}, {{0, 0, 0}, whole},
    };
    auto draw = [&](MeshRenderer* renderer) {
        effects_test::RecordingDrawContext context(camera);
        renderer->Draw(context);
        return context.calls;
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        sphere->mesh = frames[f].mesh;
        sphere->transform().SetLocalEulerAngles(frames[f].turn);
        // The comparison renderer is new in each frame and so has no earlier draw to reuse. It
        // must be given the same flag, mesh, scale and turn, or the two would differ for another
        // reason.
        auto* fresh = Primitives::CreateSphere()->GetComponent<MeshRenderer>();
        fresh->twoSided = true;
        fresh->mesh = frames[f].mesh;
        fresh->transform().SetLocalScale({2, 2, 2});
        fresh->transform().SetLocalEulerAngles(frames[f].turn);
        const auto again = draw(sphere), first = draw(fresh);
        ASSERT_EQ(again.size(), 1u);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(again[0].indices, first[0].indices) << "frame " << f;
        // Stops the test on a different count, since the loop below indexes both lists by the size
        // of one.
        ASSERT_EQ(again[0].vertices.size(), first[0].vertices.size()) << "frame " << f;
        for (size_t i = 0; i < first[0].vertices.size(); ++i)
            ASSERT_EQ(again[0].vertices[i].position, first[0].vertices[i].position) << "frame " << f;
    }
}

TEST_F(MeshTest, GradientMaterialRunsFromBaseToTip) {
    auto* camera = OrthoCamera();
    GameObject* stem = GameObject::Create("Stem");
    auto* renderer = stem->AddComponent<MeshRenderer>();
    // A flat blade one unit long with its origin at the base.
    renderer->SetMesh(
        Mesh{{{-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}}, {}, {}, {}, {0, 2, 1, 0, 3, 2}});
    renderer->material = engine::Material::Gradient();
    renderer->material.SetColor("_ColorBase", {0, 1, 0, 1});
    renderer->material.SetColor("_ColorTip", {1, 0, 0, 0.5f});
    // The blade becomes three units tall, so its base is drawn at y = 360 and its tip at 360 - 3 *
    // 72 = 144. The tip must still get the full tip colour, whatever the scale.
    stem->transform().SetLocalScale({0.1f, 3, 1});
    effects_test::RecordingDrawContext context(camera);
    renderer->Draw(context);
    ASSERT_EQ(renderer->drawnTriangles(), 2);
    for (const auto& v : context.calls[0].vertices) {
        // Screen y grows downwards, so the base has the larger value; the one pixel of slack
        // absorbs rounding.
        bool base = v.position.y > 360 - 1;
        EXPECT_EQ(v.color, base ? Color(0, 1, 0, 1) : Color(1, 0, 0, 0.5f));
    }
}

TEST_F(MeshTest, LitSphereIsBrighterTowardsTheLightThanAway) {
    auto* camera = OrthoCamera();
    auto* sphere = Primitives::CreateSphere()->GetComponent<MeshRenderer>();
    sphere->color = {0.5f, 0.25f, 0, 1};
    sphere->transform().SetLocalScale({3, 0.25f, 3});
    effects_test::RecordingDrawContext context(camera);
    sphere->Draw(context);
    const auto& v = context.calls[0].vertices;
    // Leftmost and rightmost corners on screen: the light comes from the upper left.
    const engine::Vertex *left = &v[0], *right = &v[0];
    for (const auto& k : v) {
        if (k.position.x < left->position.x) left = &k;
        if (k.position.x > right->position.x) right = &k;
    }
    EXPECT_GT(left->color.r, right->color.r * 1.2f);
    // Light may darken the sphere's colour but not lift it above the 0.5 it was given.
    EXPECT_LE(left->color.r, 0.5f + 1e-4f);
    sphere->lit = false;
    // Without this, calls[0] below would still be the lit drawing.
    context.calls.clear();
    sphere->Draw(context);
    for (const auto& k : context.calls[0].vertices)
        EXPECT_EQ(k.color, Color(0.5f, 0.25f, 0, 1));
}

TEST_F(MeshTest, GeometryBehindTheCameraIsCutAway) {
    // A floor that runs far in front of and behind the camera, seen from above its top.
    auto* camera = perspectiveCamera({0, 0, -10});
    auto* floor = Primitives::CreateCube("GardenFlowerPlatform")->GetComponent<MeshRenderer>();
    // The floor spans z from -1000 to 1000 with the eye at z = -10, so its sides pass right by the
    // camera. Its top is at y = -5 + 2.5 = -2.5, below the eye.
    floor->transform().SetPosition({0, -5, 0});
    floor->transform().SetLocalScale({2000, 5, 2000});
    effects_test::RecordingDrawContext context(camera);
    floor->Draw(context);
    ASSERT_EQ(context.calls.size(), 1u);
    EXPECT_GT(floor->drawnTriangles(), 0);
    for (const auto& v : context.calls[0].vertices) {
        // Dividing by a depth of zero would show up here as an infinite or undefined coordinate.
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        // The top face is below the eye: on screen it lies in the lower half.
        EXPECT_GE(v.position.y, 360 - 1);
    }
}

TEST_F(MeshTest, AFloorReachingBehindSortsByItsFarSide) {
    auto* floor = Primitives::CreateCube("GardenFlowerPlatform")->GetComponent<MeshRenderer>();
    floor->transform().SetPosition({-1000, -1002.5f, 0});
    floor->transform().SetLocalScale({2000, 5, 2000});
    auto* mound = Primitives::CreateSphere("GardenGroundMound")->GetComponent<MeshRenderer>();
    mound->transform().SetPosition({-1000, -1000, 0});
    mound->transform().SetLocalScale({3, 0.25f, 3});
    // Both centres are at z = 0 and would tie. By the far sides the floor counts as 0 + 2000 / 2 =
    // 1000 and the mound as 0 + 3 / 2 = 1.5, which puts the floor behind the mound resting on it.
    EXPECT_FLOAT_EQ(floor->SortPoint().z, 1000);
    EXPECT_FLOAT_EQ(mound->SortPoint().z, 1.5f);
    EXPECT_FLOAT_EQ(mound->SortPoint().x, -1000);
}

TEST_F(MeshTest, BadIndicesAreSkipped) {
    auto* camera = OrthoCamera();
    auto* renderer = GameObject::Create("Broken")->AddComponent<MeshRenderer>();
    // Three triangles over three vertices: the first is valid, the second names vertex 7 and the
    // third vertex -1. Just the bad ones are left out, not the whole mesh.
    renderer->SetMesh(Mesh{{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {}, {0, 1, 2, 0, 1, 7, -1, 0, 1}});
    EXPECT_EQ(drawn(renderer, camera), 1);
    // A renderer without a mesh must report 0, not the count left from the draw before.
    renderer->mesh.reset();
    EXPECT_EQ(drawn(renderer, camera), 0);
}

} // namespace

TEST_F(MeshTest, AFeatheredSilhouetteFadesOutsideTheOutline) {
    auto* camera = OrthoCamera();
    auto* sphere = Primitives::CreateSphere()->GetComponent<MeshRenderer>();
    sphere->transform().SetLocalScale({4, 4, 4});
    sphere->color = Color{0.5f, 0.25f, 0, 1};
    effects_test::RecordingDrawContext plain(camera);
    sphere->Draw(plain);
    sphere->featherSilhouette = true;
    effects_test::RecordingDrawContext feathered(camera);
    sphere->Draw(feathered);
    ASSERT_EQ(plain.calls.size(), 1u);
    ASSERT_EQ(feathered.calls.size(), 1u);
    const auto& body = plain.calls[0];
    const auto& all = feathered.calls[0];
    ASSERT_GT(all.vertices.size(), body.vertices.size());
    EXPECT_EQ(sphere->drawnTriangles(), drawn(sphere, camera)) << "the rim is not counted as the mesh's";
    // every rim quad: two corners on the outline in its colour, two clear ones just outside
    const engine::Vec2 centre = engine::Vec2{camera->WorldToScreenPoint({0, 0, 0}).x,
                                             static_cast<float>(engine::Camera::ScreenHeight()) -
                                                 camera->WorldToScreenPoint({0, 0, 0}).y};
    // The rim vertices follow the body's in the same call, so the body's count is the index of the
    // first one.
    const size_t rim = all.vertices.size() - body.vertices.size();
    EXPECT_EQ(rim % 4, 0u);
    // Each quad takes four vertices. The first and the last are the inner and outer end of the
    // same side, so their distances from the centre can be compared directly.
    for (size_t i = body.vertices.size(); i < all.vertices.size(); i += 4) {
        const engine::Vertex& inner = all.vertices[i];
        const engine::Vertex& outer = all.vertices[i + 3];
        EXPECT_GT(inner.color.a, 0.99f);
        EXPECT_EQ(outer.color.a, 0);
        const float in = (inner.position - centre).Length(), out = (outer.position - centre).Length();
        EXPECT_NEAR(out - in, 1.25f, 0.3f) << "just outside the outline";
    }
}
