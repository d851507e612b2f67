#pragma once
// The short sounds of the game and the two ambient loops. Each returns its raw render; the
// catalogue levels every file before it is written.
#include "Canvas.h"

namespace synth {

Canvas HardDrop();
Canvas BlockMove();
Canvas Break(int variant);
Canvas VoidTechBonus();
Canvas GemTwinkle();
Canvas CoinTwinkle();
Canvas Ting();
Canvas SpinnerWhoosh();
Canvas VoidAbsorb();
Canvas Wind();
Canvas Splash();
Canvas Flame();
Canvas Earth();

// Loops without a click: rendered over two periods and the second kept, so every filter and
// modulation is in its steady state and the end flows into the start.
Canvas WaterStreamLoop();
// Calm wind. Its stretch from 6.75 s to 14.75 s is periodic (the menu jumps back 8 s at 14.75 s).
Canvas WindAmbient();

} // namespace synth
