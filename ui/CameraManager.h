#pragma once
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "ui/CameraMath.h"

#include <string_view>

namespace ui {

// The two views of the one scene (the well, orthographic near the origin; the garden, perspective
// far away), the black cover that can hide the world behind the interface, and the effects camera
// that draws trails over everything while any effect needs it.
class CameraManager : public engine::Behaviour {
public:
    static inline CameraManager* instance = nullptr;

    static constexpr float defaultFadeTime = 0.15f;
    static constexpr int BlocksLayer = 10;
    static constexpr int EffectsLayer = 11;
    static constexpr float GameViewHalfHeight = 7.5f;
    // Upright, the view reaches further up and down: a band above the well for the score and
    // counters and one below it for the touch controls.
    static constexpr float UprightGameViewHalfHeight = 12.5f;
    // The game view's half-height on a screen of this shape.
    static float GameViewHalfHeightFor(float screenWidth, float screenHeight);
    static float GameViewHalfHeightNow();
    // The screen's shape changed: the game view follows it.
    static void FollowScreen();
    static constexpr float FieldOfView = 60;

    static inline engine::Vec3 mainCameraPosition{2.5f, 7, -10};
    static inline engine::Vec3 flowerCameraPosition{-1000, -997.5f, -10};

    // "FLOWER", "EFFECTS", or anything else for the game view behind the cover.
    static void SetScreen(std::string_view screenType);
    // "FLOWER" in the flower view, else "GAME".
    static std::string_view CurrentCamera();

    static void ShowScreen();
    static void HideScreen();
    // The cover darkens the world over the time, or lets it reappear.
    static void FadeInScreen(float fadeTime = defaultFadeTime);
    static void FadeOutScreen(float fadeTime = defaultFadeTime);
    static void SetScreenOpacity(float opacity);
    // The cover is shown and fully opaque.
    static bool ScreenActive();
    static float GetFadeTime() { return defaultFadeTime; }

    static void AddEffect();
    static void RemoveEffect();
    static int EffectsCount();

    static void HideBlocks();
    static void ShowBlocks();

    static engine::Vec3 GetFlowerCameraPosition() { return flowerCameraPosition; }
    static void SetFlowerCameraPosition(engine::Vec3 position);

    // A world point as a canvas point relative to the canvas centre.
    static engine::Vec2 WorldToCanvasCoordinates(engine::Vec3 worldPosition);

    static engine::Camera* MainCamera();
    static engine::Camera* EffectsCamera();
    static engine::GameObject* Screen();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void switchToMainCam();
    static void switchToFlowerCam();
    static void setCoverAlpha(float alpha);

    engine::Camera* mainCamera_ = nullptr;
    engine::Camera* effectsCamera_ = nullptr;
    engine::GameObject* screen_ = nullptr;
    engine::SpriteRenderer* screenRenderer_ = nullptr;
    engine::Color screenColor_{0, 0, 0, 1};
    uint32_t cameraCullingMask_ = 0xFFFFFFFF;
    bool isFlowerCamera_ = false;
    CoverFade fade_;
    ui::EffectsCount effects_;
};

} // namespace ui
