/*
 * Polls the button each update; a press released before the next update runs neither action.
 */
#include "puzzle/ButtonHold.h"

namespace puzzle {

void ButtonHold::Update() {
    if (buttonDown) {
        if (holdAction) holdAction();
        isHolding = true;
        return;
    }
    if (isHolding) {
        isHolding = false;
        if (stopAction) stopAction();
    }
}

} // namespace puzzle
