#pragma once
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Mesh.h"

namespace garden {

// The garden's sky and lawn as drawn behind the plant: the sky fades from a haze at the horizon to
// the sun's sky colour overhead, the lawn from a sunlit green in front to the haze far away. Both
// follow the light the sun gives the flower camera's sky; without a sun the garden lies in
// moonlight rather than in black.
class GardenBackdrop : public engine::Behaviour {
public:
    void Initialize(engine::Camera* setFlowerCamera);
    void LateUpdate() override;

    // The colours for the sun's sky colour (the flower camera's background).
    struct Colours {
        engine::Color zenith, horizon, lawnNear, lawnFar;
    };
    static Colours ColoursFor(engine::Color sunSky);

private:
    void follow();
    void colour();

    engine::Camera* flowerCamera = nullptr;
    engine::GameObject* sky = nullptr;
    engine::MeshRenderer* skyRenderer = nullptr;
    engine::Color colouredFor{-1, -1, -1, -1};
};

} // namespace garden
