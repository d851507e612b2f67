#pragma once
#include "engine/Input.h"

#include <SDL.h>

#include <unordered_map>
#include <vector>

namespace engine::platform {

// SDL's game controllers as the engine's pad events: each controller is opened when SDL reports
// it (at start and when plugged in later) and closed when it goes.
class GamepadReader {
public:
    GamepadReader();
    ~GamepadReader();
    GamepadReader(const GamepadReader&) = delete;
    GamepadReader& operator=(const GamepadReader&) = delete;
    // Turns a controller event into pad events; false for events of other devices.
    bool Handle(const SDL_Event& e, std::vector<InputEvent>& out);

private:
    bool ready_ = false;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> open_;
};

} // namespace engine::platform
