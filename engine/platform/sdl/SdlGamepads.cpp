/*
 * Opens and closes SDL game controllers as they come and go, and turns their events into the
 * engine's InputEvents. Handle takes one SDL event at a time and appends at most one InputEvent to
 * the caller's list. Its result says whether the event was of a kind dealt with here, not whether
 * anything was appended. Open controllers are kept by instance id, and the same id goes out with
 * the pad events, so a button press can be matched to the pad that was plugged in.
 */
#include "engine/platform/sdl/SdlGamepads.h"

#include "engine/Log.h"

#include <string>

namespace engine::platform {
namespace {
PadButton buttonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    // Buttons the engine has no name for become None, which Handle swallows without an event.
    default:
        return PadButton::None;
    }
}

PadAxis axisFromSdl(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return PadAxis::RightTrigger;
    default:
        return PadAxis::None;
    }
}
} // namespace

GamepadReader::GamepadReader() {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) Log(std::string("Gamepads unavailable: ") + SDL_GetError());
}

GamepadReader::~GamepadReader() {
    // Controllers are closed while their subsystem still runs; it is quit only if the constructor
    // managed to start it.
    for (auto& [id, controller] : open_)
        SDL_GameControllerClose(controller);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadReader::Handle(const SDL_Event& e, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // Added events carry the device index; the others carry the instance id.
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        // A controller that cannot be opened is passed over, but the event still counts as
        // handled.
        if (!controller) return true;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // SDL counts opens of the same controller, so a second added event for a known id gives
        // back the extra open and reports no second PadAdded.
        if (open_.count(id)) {
            SDL_GameControllerClose(controller);
            return true;
        }
        open_[id] = controller;
        out.push_back(InputEvent::OfPadPlug(T::PadAdded, static_cast<int>(id)));
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = open_.find(e.cdevice.which);
        // Only pads that were announced with PadAdded get a PadRemoved.
        if (it == open_.end()) return true;
        SDL_GameControllerClose(it->second);
        open_.erase(it);
        out.push_back(InputEvent::OfPadPlug(T::PadRemoved, static_cast<int>(e.cdevice.which)));
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const PadButton button = buttonFromSdl(e.cbutton.button);
        if (button == PadButton::None) return true;
        InputEvent event =
            InputEvent::OfPadButton(e.type == SDL_CONTROLLERBUTTONDOWN ? T::PadDown : T::PadUp, button);
        // The finger field carries the pad's instance id here, the same number PadAdded sent.
        event.finger = static_cast<int>(e.cbutton.which);
        out.push_back(event);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const PadAxis axis = axisFromSdl(e.caxis.axis);
        if (axis == PadAxis::None) return true;
        // SDL's 16-bit range is scaled to a unit one: 32767 becomes 1.0 and 16384 about 0.5. No
        // dead zone is applied.
        InputEvent event = InputEvent::OfPadAxis(axis, static_cast<float>(e.caxis.value) / 32767.0f);
        event.finger = static_cast<int>(e.caxis.which);
        out.push_back(event);
        return true;
    }
    default:
        return false;
    }
}

} // namespace engine::platform
