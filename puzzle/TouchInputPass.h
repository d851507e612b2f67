#pragma once
#include "rules/PairControl.h"

namespace puzzle {

class ControlButtons;

// The touch or pointer step of the input pass: fingers on the controls and swipes become moves
// of the pair, and the keyboard's commands show on the controls they match.
class TouchInputPass final : public PointerPass {
public:
    explicit TouchInputPass(ControlButtons& buttons) : buttons_(buttons) {}
    bool Run(PairControl& control, const ControlInput& keys, float dt) override;

    bool useMouseInputs = false;
    bool useKeyboardInputs = false;

private:
    void showKeys(const ControlInput& keys);
    ControlButtons& buttons_;
};

} // namespace puzzle
