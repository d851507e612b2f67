/*
 * Keeps a registry of attached cameras and converts points between world, viewport and screen
 * space. Attaching and detaching maintain the registry, from which AllCameras and Main select the
 * active ones. World points pass through the view and projection matrices to reach the viewport,
 * then through the camera's rectangle to reach pixels; the opposite direction undoes these steps
 * in reverse order.
 */
#include "engine/Camera.h"

#include "engine/Device.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> all;
    return all;
}
} // namespace

void Camera::onAttached() {
    cameras().push_back(this);
}
void Camera::onDetached() {
    cameras().erase(std::remove(cameras().begin(), cameras().end(), this), cameras().end());
}

int Camera::ScreenWidth() {
    return Device::ScreenWidth();
}
int Camera::ScreenHeight() {
    return Device::ScreenHeight();
}

// Rebuilds one shared list, so the returned reference changes with the next call; copy it if it
// must outlast that. Cameras of equal depth keep the order in which they were attached.
const std::vector<Camera*>& Camera::AllCameras() {
    static std::vector<Camera*> list;
    list.clear();
    for (Camera* camera : cameras())
        if (camera->IsActiveAndEnabled()) list.push_back(camera);
    // Insertion sort: stable, allocation-free, and the list holds a handful of cameras.
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = i; j > 0 && list[j]->depth < list[j - 1]->depth; --j)
            std::swap(list[j], list[j - 1]);
    return list;
}

// Falls back to the earliest attached active camera when none has the name, and returns null when
// no camera is active.
Camera* Camera::Main() {
    for (Camera* camera : cameras())
        if (camera->IsActiveAndEnabled() && camera->gameObject().name() == "Main Camera") return camera;
    for (Camera* camera : cameras())
        if (camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

float Camera::aspect() const {
    float w = ScreenWidth() * rect.w, h = ScreenHeight() * rect.h;
    // A view without height reports a square aspect instead of dividing by zero.
    return h > 0 ? w / h : 1;
}

Mat4 Camera::ViewMatrix() const {
    // Without scale: a camera's view does not stretch with its object.
    const Transform& t = transform();
    return Mat4::TRS(t.position(), t.rotation(), {1, 1, 1}).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        float halfH = orthographicSize, halfW = orthographicSize * aspect();
        return Mat4::Ortho(-halfW, halfW, -halfH, halfH, nearClip, farClip);
    }
    return Mat4::Perspective(fieldOfView, aspect(), nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 view = ViewMatrix().MultiplyPointAffine(world);
    Vec3 ndc = ProjectionMatrix().MultiplyPoint(view);
    // Maps x and y from -1..1 to 0..1, but takes z from view space, so ViewportToWorldPoint can
    // use it as a distance.
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
    Vec3 view;
    if (orthographic) {
        // Parallel rays make x and y independent of distance: at size 5, the top edge is 5 units
        // up at every z.
        view = {x * orthographicSize * aspect(), y * orthographicSize, viewport.z};
    } else {
        // Half the view's height at that distance: a 60 degree field of view at z = 10 gives about
        // 5.77 units.
        float halfH = std::tan(fieldOfView * Deg2Rad * 0.5f) * viewport.z;
        view = {x * halfH * aspect(), y * halfH, viewport.z};
    }
    const Transform& t = transform();
    return Mat4::TRS(t.position(), t.rotation(), {1, 1, 1}).MultiplyPointAffine(view);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    // For a camera on the right half of an 800 pixel screen (x = 0.5, w = 0.5), viewport x 0.5
    // becomes (0.5 + 0.25) * 800 = 600.
    return {(rect.x + viewport.x * rect.w) * ScreenWidth(), (rect.y + viewport.y * rect.h) * ScreenHeight(),
            viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    float w = ScreenWidth() * rect.w, h = ScreenHeight() * rect.h;
    // Inverts ViewportToScreenPoint, so the rectangle and the screen must both have a non-zero
    // size.
    return {(screen.x - rect.x * ScreenWidth()) / w, (screen.y - rect.y * ScreenHeight()) / h, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

} // namespace engine
