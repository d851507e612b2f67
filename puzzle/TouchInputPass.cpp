/*
 * Feeds one frame of pointer or touch input to the pair, then mirrors keyboard commands on the
 * on-screen controls. Run wraps the PairControl in a PairMoves, lets the buttons call back into
 * it, and returns their verdict to its caller.
 */
#include "puzzle/TouchInputPass.h"

#include "puzzle/ControlButtons.h"
#include "puzzle/GameManager.h"

namespace puzzle {

namespace {
// The moves of a touch response, made on the pair; a pause goes to the game.
class PairMoves final : public PairCommands {
public:
    // Keeps a reference to the control, so it must not outlive the Run call that made it. The
    // frame time goes to the two hold moves alone.
    PairMoves(PairControl& control, float dt) : control_(control), dt_(dt) {}
    void doLeft() override { control_.doLeft(); }
    void doRight() override { control_.doRight(); }
    void doLeftHold() override { control_.doLeftHold(dt_); }
    void doRightHold() override { control_.doRightHold(dt_); }
    void doRotate(int direction) override { control_.doRotate(direction); }
    void doFullDrop() override { control_.doFullDrop(); }
    void softDropOn() override { control_.setSoftDrop(true); }
    void doPause() override { GameManager::DoPause(); }

private:
    PairControl& control_;
    float dt_;
};

// A key both pressed and released in the same frame shows as pressed.
void showKey(ControlButtons& buttons, const CommandState& key, TouchControl control) {
    if (key.pressed)
        buttons.pushButton(control);
    else if (key.released)
        buttons.releaseButton(control);
}
} // namespace

bool TouchInputPass::Run(PairControl& control, const ControlInput& keys, float dt) {
    PairMoves moves(control, dt);
    const bool carryOn = useMouseInputs ? buttons_.processPointer(moves)
                                        : buttons_.processTouches(moves, control.currentRotation);
    // When the buttons answer false, the keys are not shown either.
    if (carryOn && useKeyboardInputs) showKeys(keys);
    return carryOn;
}

void TouchInputPass::showKeys(const ControlInput& keys) {
    showKey(buttons_, keys.left, TouchControl::LeftMove);
    showKey(buttons_, keys.right, TouchControl::RightMove);
    // For the two drops just the release is mirrored here; a key press does not change their look.
    if (keys.softDrop.released) buttons_.releaseButton(TouchControl::SoftDrop);
    if (keys.hardDrop.released) buttons_.releaseButton(TouchControl::HardDrop);
    showKey(buttons_, keys.rotateCCW, TouchControl::CcwRotate);
    showKey(buttons_, keys.rotateCW, TouchControl::CwRotate);
}

} // namespace puzzle
