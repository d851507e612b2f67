#pragma once
#include <cstdint>

namespace engine {

// The game's random source: uniform values in [0, 1), seeded for repeatable runs.
class Random {
public:
    static void Seed(uint32_t seed);
    static uint32_t seed();
    static float Value();
    // Uniform in [min, max).
    static float Range(float min, float max);
    // Uniform integer in [min, max); min when the range is empty.
    static int Range(int min, int max);
};

} // namespace engine
