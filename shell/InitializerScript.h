#pragma once
#include "engine/Behaviour.h"

namespace shell {

// The only object of the start-up scene: when it starts, it loads the game.
class InitializerScript : public engine::Behaviour {
public:
    // The start-up scene: the main camera and this object.
    static void CreateStartupScene();
    void Start() override;
};

} // namespace shell
