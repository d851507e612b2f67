#pragma once
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace themes {

// The stick figure's dances: each animation key names a list of frames of the sprite sheet,
// played as 16 half-beat steps (a list of 32, 48, ... frames plays as it is).
inline constexpr int kAnimationSteps = 16;
using AnimationSteps = std::vector<int>;

// The frames of an animation key; empty for an unknown key.
std::span<const int> AnimationFrames(std::string_view key);

// The animation for a liveliness value a = 0.7 r + min(speed, 30) / 100: the faster the game,
// the wilder the dance.
std::string_view PickAnimation(float liveliness);
float Liveliness(float random01, int gameSpeed);

// Fills the 16 steps from a key's frames. "IDLE" is filled at random (`random4` answers 0..3);
// a list whose length does not fit logs "MALFORMED ANIMATION: " + key and fills "IDLE" instead.
AnimationSteps FillAnimation(std::string_view key, std::span<const int> frames,
                             const std::function<int()>& random4);

} // namespace themes
