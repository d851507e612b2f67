/*
 * Runs the real start-up scene and checks how CameraManager switches views, fades the screen
 * cover, shares the effects camera and converts world points to canvas points. Most calls act on
 * static state reached through the manager's instance, so the fixture rebuilds the scene for each
 * test. Fades and zooms only progress as frames are run, so those tests start an effect, run some
 * frames and then look at the camera or the cover.
 */
#include "../shell/GameWorld.h"

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "shell/InitializerScript.h"
#include "ui/CameraManager.h"
#include "ui/CameraZoomEffect.h"

using ui::CameraManager;

namespace {
class Cameras : public GameWorld {
protected:
    // The scene is created first and then given one frame before the instance is checked. A failed
    // assertion here makes the test framework skip the test body, so no test runs against a
    // missing manager.
    void SetUp() override {
        GameWorld::SetUp();
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
        ASSERT_NE(CameraManager::instance, nullptr);
    }
    // Reads the alpha straight from the cover's sprite. Whether the cover object is active is a
    // separate matter, so the tests check both.
    static float CoverAlpha() {
        return CameraManager::Screen()->GetComponent<engine::SpriteRenderer>()->color.a;
    }
    static bool CoverShown() { return CameraManager::Screen()->activeSelf(); }
};
} // namespace

TEST_F(Cameras, GameViewIsOrthographicAtTheWell) {
    engine::Camera* main = CameraManager::MainCamera();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->orthographic);
    EXPECT_FLOAT_EQ(main->orthographicSize, 7.5f);
    EXPECT_EQ(main->transform().position(), (engine::Vec3{2.5f, 7, -10}));
    EXPECT_EQ(CameraManager::CurrentCamera(), "GAME");
    engine::Camera* effects = CameraManager::EffectsCamera();
    // The effects camera sees layer 11 alone. It clears nothing and has the greater depth, so its
    // picture is laid over the main camera's.
    EXPECT_EQ(effects->cullingMask, 1u << 11);
    EXPECT_EQ(effects->clearMode, engine::ClearMode::Nothing);
    EXPECT_GT(effects->depth, main->depth);
    EXPECT_FALSE(effects->gameObject().activeSelf());
    EXPECT_FALSE(CoverShown());
}

TEST_F(Cameras, FlowerViewIsPerspectiveFarAway) {
    CameraManager::SetScreen("FLOWER");
    engine::Camera* main = CameraManager::MainCamera();
    EXPECT_FALSE(main->orthographic);
    EXPECT_FLOAT_EQ(main->fieldOfView, 60);
    EXPECT_EQ(main->transform().position(), (engine::Vec3{-1000, -997.5f, -10}));
    EXPECT_EQ(CameraManager::CurrentCamera(), "FLOWER");
    // Leaving the flower view has to restore the orthographic projection; BLANK also raises the
    // cover.
    CameraManager::SetScreen("BLANK");
    EXPECT_TRUE(main->orthographic);
    EXPECT_TRUE(CoverShown());
}

TEST_F(Cameras, FadeInDarkensOverPointOneFiveSeconds) {
    CameraManager::FadeInScreen();
    EXPECT_TRUE(CoverShown());
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
    // At 60 frames a second the fade of 0.15 s takes nine frames, so five land partway and the ten
    // after them pass the end.
    Frames(5);
    EXPECT_GT(CoverAlpha(), 0.3f);
    EXPECT_LT(CoverAlpha(), 1);
    // ScreenActive is about a fully opaque cover: it stays false during the fade although the
    // cover is already shown.
    EXPECT_FALSE(CameraManager::ScreenActive());
    Frames(10);
    EXPECT_TRUE(CameraManager::ScreenActive());
}

TEST_F(Cameras, FadeOutEndsHidden) {
    CameraManager::FadeOutScreen(0.1f);
    // The cover jumps to opaque when the fade-out starts, before any frame has run.
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
    Frames(12);
    EXPECT_FALSE(CoverShown());
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
}

TEST_F(Cameras, ShowScreenDuringAFadeOutStopsItOpaque) {
    CameraManager::FadeOutScreen();
    Frames(3);
    CameraManager::ShowScreen();
    // Long enough for the fade to have finished, so a fade that was still running would have
    // hidden the cover by now.
    Frames(20);
    EXPECT_TRUE(CameraManager::ScreenActive());
}

TEST_F(Cameras, EffectsCameraIsOnWhileAnyEffectNeedsIt) {
    engine::GameObject& effects = CameraManager::EffectsCamera()->gameObject();
    CameraManager::AddEffect();
    CameraManager::AddEffect();
    // Two effects were added and one removed, so the count is 1 and the camera must stay on. Each
    // AddEffect needs its own RemoveEffect.
    CameraManager::RemoveEffect();
    EXPECT_TRUE(effects.activeSelf());
    CameraManager::RemoveEffect();
    EXPECT_FALSE(effects.activeSelf());
    EXPECT_EQ(CameraManager::EffectsCount(), 0);
}

TEST_F(Cameras, HidingBlocksDropsOnlyTheirLayer) {
    engine::Camera* main = CameraManager::MainCamera();
    const uint32_t saved = main->cullingMask;
    CameraManager::HideBlocks();
    // 1024 is 1 << 10, the bit of layer 10. The other bits are kept, so showing the blocks again
    // restores the saved mask exactly.
    EXPECT_EQ(main->cullingMask, saved & ~1024u);
    EXPECT_FALSE(main->SeesLayer(10));
    EXPECT_TRUE(main->SeesLayer(11));
    CameraManager::ShowBlocks();
    EXPECT_EQ(main->cullingMask, saved);
}

TEST_F(Cameras, FlowerPositionMovesTheCameraOnlyInTheFlowerView) {
    engine::Camera* main = CameraManager::MainCamera();
    // In the game view the position is only remembered. It is applied when the flower view is
    // entered.
    CameraManager::SetFlowerCameraPosition({-1000, -990, -20});
    EXPECT_EQ(main->transform().position(), (engine::Vec3{2.5f, 7, -10}));
    CameraManager::SetScreen("FLOWER");
    EXPECT_EQ(main->transform().position(), (engine::Vec3{-1000, -990, -20}));
}

TEST_F(Cameras, WorldToCanvasMapsTheCameraCentreToTheCanvasCentre) {
    const engine::Vec2 centre = CameraManager::WorldToCanvasCoordinates({2.5f, 7, 0});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    // the top of the orthographic view (7 + 7.5) is the canvas's top edge, 300 units up
    const engine::Vec2 top = CameraManager::WorldToCanvasCoordinates({2.5f, 14.5f, 0});
    // The canvas origin is its centre and its height is 600, so the top edge is at 300.
    EXPECT_NEAR(top.y, 300, 1e-2);
}

TEST_F(Cameras, FlowerZoomGlidesToTheFramingAndRemovesItself) {
    CameraManager::SetScreen("FLOWER");
    engine::GameObject& cameraObject = CameraManager::MainCamera()->gameObject();
    auto* zoom = cameraObject.AddComponent<ui::CameraZoomEffect>();
    zoom->FlowerZoom(3, 0.6f, 0.5f);
    // Ten frames are well inside the half second, so z must lie strictly between its start of -10
    // and its destination near -6.495.
    Frames(10);
    const engine::Vec3 midway = CameraManager::MainCamera()->transform().position();
    EXPECT_GT(midway.z, -10);
    EXPECT_LT(midway.z, -6.5f);
    Frames(40);
    const engine::Vec3 end = CameraManager::MainCamera()->transform().position();
    EXPECT_FLOAT_EQ(end.x, -1000);
    EXPECT_NEAR(end.y, -998.75f, 1e-3);
    EXPECT_NEAR(end.z, -6.4952f, 1e-3);
    // The effect takes itself off the camera when done, so the zoom pointer must not be used after
    // these frames.
    EXPECT_EQ(cameraObject.GetComponent<ui::CameraZoomEffect>(), nullptr);
}
