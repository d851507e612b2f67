#pragma once
#include <string_view>

namespace economy {

// The line under a game's results that says what leaves them, and the rule of which inputs do: a
// tap or a click, Enter, or a gamepad's A; never the keys the game was just played with, and
// never before the results have stood for a moment.
namespace ContinuePrompt {

// Seconds the results stand before an input may move them on, and before a finished conversion
// may be left.
constexpr double kMoment = 1.0;

// "Tap to continue" on a touch platform; on a desktop the keys, and a gamepad's A when one is in.
std::string_view TextFor(std::string_view platform, bool gamepadPlugged);

// The prompt's opacity as it pulses (full at whole periods); it holds still for reduced flashing.
float PulseAlpha(double seconds, bool still);

// Whether this frame's input moves the results on.
bool Tapped();

// The prompt shows with the text for this device, or goes.
void Show();
void Hide();

} // namespace ContinuePrompt

} // namespace economy
