/*
 * Drives the shared flower camera position from a CameraGlide, one step per Update. FlowerZoom
 * turns a plant height into a destination and hands it to ZoomTo; both an instant and a timed
 * glide end in finish.
 */
#include "ui/CameraZoomEffect.h"

#include "engine/Time.h"
#include "ui/CameraManager.h"

namespace ui {

void CameraZoomEffect::Awake() {
    cam = gameObject().GetComponent<engine::Camera>();
}

void CameraZoomEffect::FlowerZoom(float setFlowerHeight, float screenPercentage, float setZoomTime) {
    flowerHeight = setFlowerHeight;
    const float fov = cam ? cam->fieldOfView : CameraManager::FieldOfView;
    ZoomTo(FlowerZoomDestination(setFlowerHeight, screenPercentage, fov), setZoomTime);
}

void CameraZoomEffect::ZoomTo(engine::Vec3 setDestination, float setZoomTime) {
    // Start answers true for a time of zero or less, so the jump happens within this call.
    initialized = !glide_.Start(CameraManager::GetFlowerCameraPosition(), setDestination, setZoomTime);
    if (!initialized) finish();
}

void CameraZoomEffect::Update() {
    if (!initialized) return;
    const CameraGlide::Frame frame =
        glide_.Advance(CameraManager::GetFlowerCameraPosition(), engine::Time::deltaTime());
    if (frame.finished) {
        finish();
        return;
    }
    CameraManager::SetFlowerCameraPosition(frame.position);
}

void CameraZoomEffect::finish() {
    // Sets the exact destination, since the finishing frame's position is not applied in Update.
    CameraManager::SetFlowerCameraPosition(glide_.Destination());
    initialized = false;
    engine::GameObject::Destroy(this);
}

} // namespace ui
