#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace garden {

// The visiting bee: flies in to the flower, waits on its first petal, and leaves.
class Bee : public engine::Behaviour {
public:
    void Initialize();
    void StartFly();
    void Update() override;

    engine::Weak<engine::GameObject> targetNode;
    float flySpeed = 5;
    float waitTime = 8;
    float currentWaitTime = 8;
    bool isMoving = false, isWaiting = false, isLeaving = false;
    engine::Vec3 endPosition{-960, -985, -1};

private:
    // One step towards `to`; true when within 0.1 of it.
    bool stepTowards(engine::Vec3 to);
    bool targetChosen_ = false;
    // The drawn bee, magnified with the plant the camera frames so it reads beside the flower.
    engine::GameObject* look_ = nullptr;
};

} // namespace garden
