#pragma once
#include "engine/Routine.h"

namespace puzzle {

// While the winnings' conversion is not in the game, nothing would ever leave the results: once
// they have stood for `delay`, a tap (or Return, or Escape) leaves them as the end of the
// conversion does. The conversion takes this routine's place when it comes.
engine::Routine LeaveResultsOnTap(float delay);

// A finger (or the mouse) went down this frame, or Return or Escape was pressed.
bool ResultsTapped();

} // namespace puzzle
