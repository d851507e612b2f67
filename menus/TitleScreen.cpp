/*
 * Builds and drives the title screen: a backdrop parented to the main camera, the logo with its
 * ring of emblems, the loading text and the START button. Initialize() has to run after Awake()
 * and before the logo is shown or hidden, since it creates the objects those calls use. ShowLogo()
 * brings the logo in at alpha 0, ActivateTitleScreenAnimation() starts the fade, and Update() then
 * passes the pointer to the TitleRing and copies its angle, alpha and trail signals onto the
 * scene. tryStart() hides it all and opens the START menu.
 */
#include "menus/TitleScreen.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "garden/GardenManager.h"
#include "menus/VoidTrail.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "themes/AudioManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/TextManager.h"

#include <cmath>

namespace menus {

using engine::GameObject;
using engine::Vec3;

namespace {

// One emblem's object name, sprite path and offset from the centre of the ring. The table needs a
// row for each slot of emblems_, because buildLogo() walks both with one index.
struct Emblem {
    const char* name;
    const char* sprite;
    Vec3 offset;
};
// In the order of the void trails: air, fire, water, earth.
constexpr Emblem emblemTable[] = {
    {"TitleScreen_Air", "Bundles/4/Wind01", {0, 5, 0}},
    {"TitleScreen_Fire", "Bundles/4/Fire01", {5, 0, 0}},
    {"TitleScreen_Water", "Bundles/4/Water01", {-5, 0, 0}},
    {"TitleScreen_Earth", "Bundles/4/Earth01", {0, -5, 0}},
};

// Gives null for a null object, which lets setAlpha() pass over a slot that is not filled.
engine::SpriteRenderer* RendererOf(GameObject* object) {
    return object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

} // namespace

void TitleScreen::Awake() {
    instance = this;
}

// Leaves the pointer alone if another instance has taken it over.
void TitleScreen::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TitleScreen::Initialize() {
    // Not checked for null, so Awake() must have run before.
    TitleScreen& self = *instance;
    engine::Camera* camera = ui::CameraManager::MainCamera();
    self.titleScreen_ = GameObject::Create("TitleScreen", camera ? &camera->transform() : nullptr);
    self.titleScreen_->transform().SetLocalPosition({0, 0, 2});
    self.titleScreen_->transform().SetLocalScale(shell::MainManager::PanelSize);
    auto* backdrop = self.titleScreen_->AddComponent<engine::SpriteRenderer>();
    backdrop->sprite = engine::Resources::LoadSprite("Sprites/blank_tile");
    backdrop->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
    backdrop->color = engine::Color(0, 0, 0, 1);
    // The logo and the ring are built once, even if Initialize() runs again.
    if (!self.logoInitialized_) self.buildLogo();
}

void TitleScreen::buildLogo() {
    // Slightly nearer than the backdrop, so that the logo and the emblems do not lie in its plane.
    const Vec3 towardsCamera = titleScreen_->transform().position() + Vec3{0, 0, -0.1f};
    elementAnchor_ = GameObject::Create("TitleScreen_ElementAnchor");
    elementAnchor_->transform().SetPosition(towardsCamera);

    elemoraLogo_ = GameObject::Create("TitleScreen_Logo");
    auto* logoRenderer = elemoraLogo_->AddComponent<engine::SpriteRenderer>();
    logoRenderer->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
    const int variant = engine::Random::Range(1, 6);
    logoRenderer->sprite = engine::Resources::LoadSprite("Sprites/ElemoraLogo0" + std::to_string(variant));
    logoRenderer->color = engine::Color(1, 1, 1, 0);
    elemoraLogo_->transform().SetPosition(towardsCamera);

    for (std::size_t i = 0; i < emblems_.size(); ++i) {
        const Emblem& emblem = emblemTable[i];
        // The copy brings the logo's renderer with its material and its alpha of 0, so only name,
        // scale and sprite are set afterwards.
        GameObject* copy =
            GameObject::Copy(*elemoraLogo_, towardsCamera + emblem.offset, engine::Quat::Identity());
        copy->SetName(emblem.name);
        copy->transform().SetLocalScale({emblemScale, emblemScale, emblemScale});
        RendererOf(copy)->sprite = engine::Resources::LoadSprite(emblem.sprite);
        emblems_[i] = copy;
    }
    for (std::size_t i = 0; i < emblems_.size(); ++i)
        voidParticles_[i] = CreateVoidTrail(*emblems_[i]);
    elemoraLogo_->transform().SetLocalScale({logoScale, logoScale, logoScale});
    // The anchor stands at the logo's centre, so turning it carries the emblems round the logo.
    for (GameObject* emblem : emblems_)
        emblem->transform().SetParent(&elementAnchor_->transform());
    elemoraLogo_->SetActive(false);
    elementAnchor_->SetActive(false);
    logoInitialized_ = true;
}

void TitleScreen::setAlpha(float alpha) {
    for (GameObject* object : {elemoraLogo_, emblems_[0], emblems_[1], emblems_[2], emblems_[3]})
        if (auto* renderer = RendererOf(object)) renderer->color.a = alpha;
}

void TitleScreen::ShowTitleScreen() {
    if (!instance) return;
    instance->titleScreen_->SetActive(true);
    instance->ring_.SetIdle();
    ui::CameraManager::SetScreen("EFFECTS");
}

void TitleScreen::ShowLoadingText() {
    if (!instance) return;
    instance->loadingText_ = ui::TextManager::CreateText("loadingText", {0, 25}, {600, 140},
                                                         engine::TextAlignment::LowerCenter, "LC", 24, true);
    instance->loadingText_->SetText("Loading...");
}

std::string TitleScreen::loadingText() {
    return instance && instance->loadingText_ ? instance->loadingText_->text() : std::string();
}

// Rounds down, so 0.999 still reads 99% and 100% waits for the full value. Without a loading text
// the call does nothing.
void TitleScreen::SetLoadingBar(float loadProgress) {
    if (!instance) return;
    if (!instance->loadingText_) return;
    instance->loadingText_->SetText("Loading " +
                                    std::to_string(static_cast<int>(std::floor(loadProgress * 100))) + "%");
}

// The logo is active but fully transparent afterwards; with the ring at Idle, Update() leaves it
// so until ActivateTitleScreenAnimation() is called.
void TitleScreen::ShowLogo() {
    if (!instance) return;
    TitleScreen& self = *instance;
    self.titleScreenButton_ = ui::ButtonManager::DestroyAndPool(self.titleScreenButton_);
    self.elemoraLogo_->SetActive(true);
    self.elementAnchor_->SetActive(true);
    self.setAlpha(0);
    self.ring_.SetIdle();
}

void TitleScreen::HideLogo() {
    if (!instance) return;
    TitleScreen& self = *instance;
    self.titleScreenButton_ = ui::ButtonManager::DestroyAndPool(self.titleScreenButton_);
    self.loadingText_ = ui::TextManager::DestroyAndPool(self.loadingText_);
    // With the ring at Idle, Update() returns early and no longer works on the objects switched
    // off below.
    self.ring_.SetIdle();
    self.elemoraLogo_->SetActive(false);
    self.elementAnchor_->SetActive(false);
}

void TitleScreen::HideTitleScreen() {
    if (!instance) return;
    HideLogo();
    instance->titleScreen_->SetActive(false);
}

void TitleScreen::ActivateTitleScreenAnimation() {
    if (!instance) return;
    TitleScreen& self = *instance;
    self.ring_.BeginFadeIn(fadeInSeconds);
    // Created as the fade begins, so START is offered before the 1.5 seconds are over.
    self.titleScreenButton_ = ui::ButtonManager::CreateButton("titleScreenButton", "START", -25, 25, 180, 180,
                                                              "CIRCLE_LARGE", 36, "LR", true, tryStart);
    self.loadingText_ = ui::TextManager::DestroyAndPool(self.loadingText_);
}

void TitleScreen::tryStart() {
    HideTitleScreen();
    ui::CameraManager::ShowScreen();
    garden::GardenManager::ZoomOut(0);
    shell::MenuManager::ShowMenu("START");
}

TitleRing::Pointer TitleScreen::readPointer() const {
    using engine::Input;
    TitleRing::Pointer pointer;
    engine::Vec2 screen;
    // The first touch goes before the mouse, which is read only when there are no touches.
    if (Input::touchCount() > 0) {
        const engine::Touch& touch = Input::GetTouch(0);
        screen = touch.position;
        pointer.down = touch.phase == engine::TouchPhase::Began;
        pointer.up = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        // Not held in the frame of the release, like a mouse button that has just come up.
        pointer.held = !pointer.up;
    } else {
        screen = Input::mousePosition();
        pointer.held = Input::GetMouseButton(0);
        pointer.down = Input::GetMouseButtonDown(0);
        pointer.up = Input::GetMouseButtonUp(0);
    }
    engine::Camera* camera = ui::CameraManager::MainCamera();
    // Without a camera the angle stays 0, while the press and release flags are still reported.
    if (!camera) return pointer;
    const Vec3 centre = titleScreen_->transform().position();
    // The z handed over is the distance from the camera to the backdrop, so the world point falls
    // on the plane in which the centre lies.
    const Vec3 world =
        camera->ScreenToWorldPoint({screen.x, screen.y, centre.z - camera->transform().position().z});
    // Counted from the right, counter-clockwise: a point one unit right of the centre and one
    // above it gives 45 degrees. The range is -180 to 180, hence the wrapping in
    // TitleRing::follow().
    pointer.angle = std::atan2(world.y - centre.y, world.x - centre.x) * TitleRing::degreesPerRadian;
    return pointer;
}

void TitleScreen::Update() {
    // The first test keeps Update() off the logo's pointers until buildLogo() has filled them.
    if (!logoInitialized_ || ring_.stage() == TitleRing::Stage::Idle) return;
    // The step comes first, so that the alpha and angle applied below are those of this frame.
    const TitleRing::StepResult result = ring_.Step(engine::Time::deltaTime(), readPointer());
    if (result.whoosh) themes::AudioManager::PlayBlockSound("WHOOSH");
    for (engine::ParticleSystem* trail : voidParticles_) {
        if (result.startTrails) trail->Play();
        if (result.stopTrails) trail->Stop();
    }
    setAlpha(ring_.Alpha());
    applyRing();
}

void TitleScreen::applyRing() {
    elementAnchor_->transform().SetLocalEulerAngles({0, 0, ring_.angle()});
    // The emblems stay upright while the ring turns.
    for (GameObject* emblem : emblems_)
        emblem->transform().SetRotation(engine::Quat::Identity());
}

} // namespace menus
