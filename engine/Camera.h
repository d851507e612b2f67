#pragma once
#include "engine/Scene.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class ClearMode { SolidColor, DepthOnly, Nothing };

// Viewport rectangle in 0..1 of the screen, origin at the lower left.
struct ViewRect {
    float x = 0, y = 0, w = 1, h = 1;
};

// A view of the scene. Cameras draw in order of depth (lower first); each draws the renderers
// whose layer is in its culling mask. Screen points are pixels from the lower-left corner.
class Camera : public Cloneable<Camera> {
public:
    bool orthographic = true;
    float orthographicSize = 5; // half the view height in world units
    float fieldOfView = 60;     // vertical, degrees
    float nearClip = 0.3f, farClip = 1000;
    float depth = 0;
    uint32_t cullingMask = 0xFFFFFFFF;
    ClearMode clearMode = ClearMode::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    ViewRect rect;

    static int ScreenWidth();
    static int ScreenHeight();
    // Enabled cameras in drawing order (a list reused from call to call).
    static const std::vector<Camera*>& AllCameras();
    static Camera* Main(); // the first enabled camera on an object named or tagged "Main Camera"

    float aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    Vec3 WorldToViewportPoint(Vec3 world) const; // z: distance in front of the camera
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const; // z: distance in front of the camera
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    bool SeesLayer(int layer) const { return (cullingMask >> layer) & 1u; }

protected:
    void onAttached() override;
    void onDetached() override;
};

} // namespace engine
