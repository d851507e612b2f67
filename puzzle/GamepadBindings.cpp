#include "puzzle/GamepadBindings.h"

namespace puzzle {

const GamepadBinding& GamepadBindingFor(std::string_view command) {
    for (const GamepadBinding& binding : kGamepadBindings)
        if (binding.command == command) return binding;
    static constexpr GamepadBinding none{};
    return none;
}

} // namespace puzzle
