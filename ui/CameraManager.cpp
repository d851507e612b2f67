/*
 * Sets up the main camera, a second camera for effects and a black cover sprite, then switches
 * between game and flower views by moving the one main camera and changing its projection. Awake
 * builds everything and publishes the object through instance, which the static functions go
 * through, so the public ones do little or nothing before Awake or after OnDestroy. Update steps a
 * running fade and writes its alpha to the cover. The cover is a child of the main camera, so it
 * travels with it between the views.
 */
#include "ui/CameraManager.h"

#include "engine/Device.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "ui/Anchor.h"
#include "ui/ScreenFollower.h"
#include "ui/ToolkitHooks.h"

#include <cmath>

namespace ui {
namespace {
// Layer 10 gives bit 10, so clearing this mask from a culling mask drops the blocks and leaves the
// other layers drawn.
constexpr uint32_t kBlocksMask = 1u << CameraManager::BlocksLayer;
}

void CameraManager::Awake() {
    using namespace engine;
    instance = this;
    // These positions are static and outlive the object, so a flower position set earlier is put
    // back to its start value here.
    mainCameraPosition = {2.5f, 7, -10};
    flowerCameraPosition = {-1000, -997.5f, -10};

    mainCamera_ = Camera::Main();
    if (!mainCamera_) {
        // A root object made without the start-up scene still gets a view of the well.
        GameObject* object = GameObject::Create("Main Camera");
        mainCamera_ = object->AddComponent<Camera>();
    }
    mainCamera_->transform().SetPosition(mainCameraPosition);
    mainCamera_->orthographic = true;
    mainCamera_->orthographicSize = GameViewHalfHeightNow();
    mainCamera_->fieldOfView = FieldOfView;
    mainCamera_->depth = 11;
    // Kept as the full mask that HideBlocks and ShowBlocks work from.
    cameraCullingMask_ = mainCamera_->cullingMask;

    GameObject* effectsObject = GameObject::Create("EffectsCamera");
    effectsObject->transform().SetPosition(mainCameraPosition);
    effectsCamera_ = effectsObject->AddComponent<Camera>();
    effectsCamera_->orthographic = true;
    effectsCamera_->orthographicSize = GameViewHalfHeightNow();
    effectsCamera_->fieldOfView = FieldOfView;
    // Depth 12 against the main camera's 11. Clearing nothing keeps the picture already drawn, so
    // only the effects layer is added to it.
    effectsCamera_->depth = mainCamera_->depth + 1;
    effectsCamera_->clearMode = ClearMode::Nothing;
    effectsCamera_->cullingMask = 1u << EffectsLayer;
    effectsObject->SetActive(false);
    ScreenFollower::AddListener(&CameraManager::FollowScreen);

    // The count restarts at zero to agree with the effects camera, which was just switched off.
    effects_ = {};
    screen_ = GameObject::Create("Screen", &mainCamera_->transform());
    screen_->transform().SetLocalPosition({0, 0, 2});
    screen_->transform().SetLocalScale(PanelSize());
    screenRenderer_ = screen_->AddComponent<SpriteRenderer>();
    screenRenderer_->sprite = Resources::LoadSprite("Sprites/blank_tile");
    screenRenderer_->material = Resources::LoadMaterial("Materials/UnlitMaterial");
    // Holds the cover's colour at full alpha; fades and opacity changes touch only the renderer's
    // colour.
    screenColor_ = {0, 0, 0, 1};
    screenRenderer_->color = screenColor_;
    screen_->SetActive(false);
}

void CameraManager::OnDestroy() {
    ScreenFollower::RemoveListener(&CameraManager::FollowScreen);
    // An object that is no longer the current instance must not clear the pointer to the one that
    // replaced it.
    if (instance == this) instance = nullptr;
}

// Only a screen strictly taller than wide is upright: 1080 × 1920 gives 12.5, while 1920 × 1080
// and a square screen give 7.5.
float CameraManager::GameViewHalfHeightFor(float screenWidth, float screenHeight) {
    return screenHeight > screenWidth ? UprightGameViewHalfHeight : GameViewHalfHeight;
}

float CameraManager::GameViewHalfHeightNow() {
    return GameViewHalfHeightFor(static_cast<float>(engine::Device::ScreenWidth()),
                                 static_cast<float>(engine::Device::ScreenHeight()));
}

void CameraManager::FollowScreen() {
    if (!instance) return;
    const float halfHeight = GameViewHalfHeightNow();
    if (instance->mainCamera_) instance->mainCamera_->orthographicSize = halfHeight;
    if (instance->effectsCamera_) instance->effectsCamera_->orthographicSize = halfHeight;
    if (instance->screen_) instance->screen_->transform().SetLocalScale(PanelSize());
}

engine::Camera* CameraManager::MainCamera() {
    return instance ? instance->mainCamera_ : nullptr;
}
engine::Camera* CameraManager::EffectsCamera() {
    return instance ? instance->effectsCamera_ : nullptr;
}
engine::GameObject* CameraManager::Screen() {
    return instance ? instance->screen_ : nullptr;
}

// Dereferences instance unchecked, as do the other private helpers, so callers test it first.
void CameraManager::switchToMainCam() {
    instance->mainCamera_->depth = -1;
    instance->mainCamera_->transform().SetPosition(mainCameraPosition);
    instance->mainCamera_->orthographic = true;
    instance->isFlowerCamera_ = false;
}

void CameraManager::switchToFlowerCam() {
    instance->mainCamera_->depth = 11;
    // Reads the stored position at the moment of the switch, so one set while the game view was
    // showing takes effect here.
    instance->mainCamera_->transform().SetPosition(flowerCameraPosition);
    instance->mainCamera_->orthographic = false;
    instance->isFlowerCamera_ = true;
}

void CameraManager::SetScreen(std::string_view screenType) {
    if (!instance) return;
    if (screenType == "FLOWER") {
        switchToFlowerCam();
        HideScreen();
    } else if (screenType == "EFFECTS") {
        switchToMainCam();
        HideScreen();
    } else {
        switchToMainCam();
        instance->screen_->transform().SetLocalScale(PanelSize());
        // The cover keeps its present alpha, and a running fade is not stopped, unlike in the two
        // branches above, where HideScreen stops it.
        const float alpha = instance->screenRenderer_->color.a;
        instance->screenColor_ = {0, 0, 0, 1};
        instance->screenRenderer_->color = instance->screenColor_.WithAlpha(alpha);
        instance->screen_->SetActive(true);
        instance->mainCamera_->clearMode = engine::ClearMode::SolidColor;
    }
}

std::string_view CameraManager::CurrentCamera() {
    return instance && instance->isFlowerCamera_ ? "FLOWER" : "GAME";
}

void CameraManager::setCoverAlpha(float alpha) {
    instance->screenRenderer_->color = instance->screenColor_.WithAlpha(alpha);
}

void CameraManager::ShowScreen() {
    if (!instance) return;
    // A fade left running would overwrite the opaque colour in the next Update.
    instance->fade_.Stop();
    instance->screenRenderer_->color = instance->screenColor_;
    instance->screen_->SetActive(true);
}

void CameraManager::HideScreen() {
    if (!instance) return;
    instance->fade_.Stop();
    instance->screen_->SetActive(false);
}

void CameraManager::FadeInScreen(float fadeTime) {
    if (!instance) return;
    instance->screen_->SetActive(true);
    // Starts from clear at once, so the alpha left by earlier use does not show before the first
    // fade step.
    setCoverAlpha(0);
    instance->fade_.FadeIn(fadeTime);
}

void CameraManager::FadeOutScreen(float fadeTime) {
    if (!instance) return;
    instance->screen_->SetActive(true);
    setCoverAlpha(1);
    instance->fade_.FadeOut(fadeTime);
}

// Neither shows the cover nor stops a fade; a running one replaces this alpha at its next step.
void CameraManager::SetScreenOpacity(float opacity) {
    if (instance) setCoverAlpha(opacity);
}

bool CameraManager::ScreenActive() {
    // The comparison is exact, so a cover at 0.99 still counts as not covering.
    return instance && instance->screen_->activeSelf() && instance->screenRenderer_->color.a == 1;
}

void CameraManager::Update() {
    CoverFade::Frame frame;
    // Real time: the cover fades over a paused game too.
    if (!fade_.Advance(engine::Time::unscaledDeltaTime(), frame)) return;
    // Reached only while a fade runs, so an alpha set by other calls stays put otherwise.
    setCoverAlpha(frame.alpha);
    if (frame.hideCover) screen_->SetActive(false);
}

// The camera is switched only when the count leaves or returns to zero: after two adds, the first
// RemoveEffect leaves 1 and the camera on, the second leaves 0 and turns it off.
void CameraManager::AddEffect() {
    if (instance && instance->effects_.Add()) instance->effectsCamera_->gameObject().SetActive(true);
}

void CameraManager::RemoveEffect() {
    if (instance && instance->effects_.Remove()) instance->effectsCamera_->gameObject().SetActive(false);
}

int CameraManager::EffectsCount() {
    return instance ? instance->effects_.Count() : 0;
}

void CameraManager::HideBlocks() {
    // Built from the saved mask, not the current one, so repeated calls give the same result.
    if (instance) instance->mainCamera_->cullingMask = instance->cameraCullingMask_ & ~kBlocksMask;
}

void CameraManager::ShowBlocks() {
    if (instance) instance->mainCamera_->cullingMask = instance->cameraCullingMask_;
}

void CameraManager::SetFlowerCameraPosition(engine::Vec3 position) {
    flowerCameraPosition = position;
    // The new position is stored in any case, but the live camera moves only in the flower view
    // and when y is a number.
    if (instance && instance->isFlowerCamera_ && !std::isnan(position.y))
        instance->mainCamera_->transform().SetPosition(position);
}

engine::Vec2 CameraManager::WorldToCanvasCoordinates(engine::Vec3 worldPosition) {
    if (!instance) return {};
    // A screen that changed shape earlier in this frame, before the follower told the cameras.
    instance->mainCamera_->orthographicSize = GameViewHalfHeightNow();
    // The point's own z is dropped, projecting it from the plane z = 0.
    const engine::Vec3 viewport =
        instance->mainCamera_->WorldToViewportPoint({worldPosition.x, worldPosition.y, 0});
    return ViewportToCanvas(viewport.xy(), CanvasSizeFor(static_cast<float>(engine::Camera::ScreenWidth()),
                                                         static_cast<float>(engine::Camera::ScreenHeight())));
}

} // namespace ui
