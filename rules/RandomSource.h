#pragma once
#include <cstdint>
#include <random>

namespace puzzle {

// Where the element draw gets its randomness: the game passes the engine's seeded source, tests
// pass a scripted one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform value in [0, 1).
    virtual float Value() = 0;
};

// A seeded source for bots and benchmarks.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : generator_(seed) {}
    float Value() override { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator_); }

private:
    std::mt19937 generator_;
};

} // namespace puzzle
