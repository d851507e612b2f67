#include "engine/Random.h"

#include <random>

namespace engine {
namespace {
uint32_t currentSeed = 5489u;
std::mt19937& generator() {
    static std::mt19937 g(currentSeed);
    return g;
}
} // namespace

void Random::Seed(uint32_t seed) {
    currentSeed = seed;
    generator().seed(seed);
}
uint32_t Random::seed() {
    return currentSeed;
}

float Random::Value() {
    // 24 random bits: every value is exact in a float and strictly below 1.
    return static_cast<float>(generator()() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    int offset = static_cast<int>(Value() * static_cast<float>(max - min));
    return min + (offset < max - min ? offset : max - min - 1);
}

} // namespace engine
