#pragma once
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "ui/CameraMath.h"

namespace ui {

// Glides the flower view to a framing of the plant, then removes itself from the camera.
class CameraZoomEffect : public engine::Behaviour {
public:
    // Frames a plant of height setFlowerHeight so it fills screenPercentage of the view.
    void FlowerZoom(float setFlowerHeight, float screenPercentage, float setZoomTime);
    void ZoomTo(engine::Vec3 setDestination, float setZoomTime);

    void Awake() override;
    void Update() override;

    float flowerHeight = 0;
    bool initialized = false; // gliding

private:
    void finish();

    engine::Camera* cam = nullptr;
    CameraGlide glide_;
};

} // namespace ui
