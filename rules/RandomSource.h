#pragma once
#include <cstdint>
#include <random>

namespace puzzle {

// Where the element draw gets its randomness: the game and a replay pass a seeded source, tests
// pass a scripted one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform value in [0, 1).
    virtual float Value() = 0;
};

// The element draw's seeded source. The engine of std::mt19937 is defined to the bit; the value
// is its top 24 bits scaled by 2^-24 (exact in a float, below 1), never a std distribution, whose
// results differ between standard libraries.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : generator_(seed) {}
    void Seed(std::uint32_t seed) { generator_.seed(seed); }
    float Value() override { return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f); }

private:
    std::mt19937 generator_;
};

} // namespace puzzle
