#pragma once
#include "engine/Random.h"
#include "rules/RandomSource.h"

namespace puzzle {

// The element draw on the engine's seeded random source, so a recorded seed replays the game.
class EngineRandom final : public RandomSource {
public:
    float Value() override { return engine::Random::Value(); }
};

} // namespace puzzle
