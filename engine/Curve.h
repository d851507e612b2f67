#pragma once
#include "engine/Math.h"

#include <initializer_list>
#include <vector>

namespace engine {

// A number over 0..1 (a particle's age, a trail's length), linear between keys and flat
// beyond the first and last.
class Curve {
public:
    struct Key {
        float time = 0, value = 0;
    };
    Curve(float constant = 1) : keys_{{0, constant}} {}
    Curve(std::initializer_list<Key> keys) : Curve(std::vector<Key>(keys)) {}
    explicit Curve(std::vector<Key> keys);
    static Curve Linear(float start, float end) { return Curve{{0, start}, {1, end}}; }

    float Evaluate(float t) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_; // sorted by time, never empty
};

// A colour over 0..1, linear between keys (alpha included) and flat beyond the ends.
class Gradient {
public:
    struct Key {
        float time = 0;
        Color color;
    };
    Gradient(Color constant = Color::White()) : keys_{{0, constant}} {}
    Gradient(std::initializer_list<Key> keys) : Gradient(std::vector<Key>(keys)) {}
    explicit Gradient(std::vector<Key> keys);
    static Gradient Linear(Color start, Color end) { return Gradient{{0, start}, {1, end}}; }

    Color Evaluate(float t) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

// A start value: a constant, or uniform between two values.
struct RandomRange {
    float min = 0, max = 0;
    RandomRange(float constant = 0) : min(constant), max(constant) {}
    RandomRange(float lo, float hi) : min(lo), max(hi) {}
    float At(float t) const { return min + (max - min) * t; }
};

// A start colour: a constant, or blended between two colours by a random amount.
struct RandomColor {
    Color min, max;
    RandomColor(Color constant = Color::White()) : min(constant), max(constant) {}
    RandomColor(Color a, Color b) : min(a), max(b) {}
    Color At(float t) const { return Color::Lerp(min, max, t); }
};

} // namespace engine
