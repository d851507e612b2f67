/*
 * Checks how cameras turn world positions into screen and viewport positions and back, how they
 * are ordered and which layers they see. The fixture fixes the screen at 1280 by 720 and empties
 * the world around each test, since the camera list and the screen size are global. Expected
 * values follow from that 16:9 shape, the camera's position and its half-height or field of view.
 */
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Device::SetScreenSize(1280, 720);
    }
    void TearDown() override { World::Reset(); }
    // The world owns the camera's object, so the pointer is good until the next reset.
    Camera* make(const char* name, bool orthographic, Vec3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(position);
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = orthographic;
        return camera;
    }
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST_F(CameraTest, OrthographicViewMapsItsHalfHeightToTheScreenEdges) {
    Camera* camera = make("Main Camera", true, {2.5f, 7, -10});
    camera->orthographicSize = 7.5f;
    // The camera's own x and y land in the middle of the screen, and z becomes the distance from
    // the camera: 0 - (-10) = 10.
    expectNear(camera->WorldToScreenPoint({2.5f, 7, 0}), {640, 360, 10});
    // 14.5 is 7 + 7.5, the upper edge of the view, and it maps to 720: screen y grows upward.
    expectNear(camera->WorldToScreenPoint({2.5f, 14.5f, 0}), {640, 720, 10});
    // 16:9 at half-height 7.5: half-width 13.333
    expectNear(camera->WorldToScreenPoint({2.5f - 13.3333f, 7, 0}), {0, 360, 10}, 0.05f);
    expectNear(camera->WorldToViewportPoint({2.5f, -0.5f, 5}), {0.5f, 0, 15});
}

TEST_F(CameraTest, ScreenAndWorldConversionsAreInverse) {
    Camera* ortho = make("ortho", true, {1, 2, -10});
    Camera* perspective = make("persp", false, {0, 1, -8});
    perspective->fieldOfView = 60;
    for (Camera* camera : {ortho, perspective})
        for (Vec3 screen : {Vec3{0, 0, 5}, Vec3{1280, 720, 8}, Vec3{333, 100, 12}}) {
            // The z of a screen point is the distance from the camera, which is what makes the way
            // back unique; with a perspective camera, x and y alone describe a whole ray.
            Vec3 world = camera->ScreenToWorldPoint(screen);
            expectNear(camera->WorldToScreenPoint(world), screen, 0.01f);
        }
}

TEST_F(CameraTest, PerspectiveViewShrinksWithDistance) {
    Camera* camera = make("persp", false, {0, 0, -10});
    camera->fieldOfView = 60;
    // At distance d the half-height is d * tan(30 degrees).
    float halfHeightAt10 = 10 * std::tan(30 * Deg2Rad);
    expectNear(camera->WorldToViewportPoint({0, halfHeightAt10, 0}), {0.5f, 1, 10});
    // At distance 20 the half-height is twice that at 10, so the same point lies only halfway from
    // the centre to the edge: 0.5 + 0.25 = 0.75.
    expectNear(camera->WorldToViewportPoint({0, halfHeightAt10, 10}), {0.5f, 0.75f, 20});
}

TEST_F(CameraTest, CamerasDrawInDepthOrderAndMainPrefersTheNamedOne) {
    // The camera with the higher depth is made first, so plain creation order would fail the
    // checks below.
    Camera* front = make("effects", true, {});
    front->depth = 5;
    Camera* back = make("Main Camera", true, {});
    back->depth = -1;
    std::vector<Camera*> all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], back);
    EXPECT_EQ(all[1], front);
    EXPECT_EQ(Camera::Main(), back);
    // A disabled camera leaves the list, though its object still exists.
    back->SetEnabled(false);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera* camera = make("c", true, {});
    // Layer n is bit n of the mask, so this one holds layers 8 and 0 and leaves out 5.
    camera->cullingMask = (1u << 8) | 1u;
    EXPECT_TRUE(camera->SeesLayer(0));
    EXPECT_TRUE(camera->SeesLayer(8));
    EXPECT_FALSE(camera->SeesLayer(5));
}
