/*
 * Evaluates keyed curves of numbers and colours: the constructors leave the keys sorted and not
 * empty, locate() finds the pair around a time, and Evaluate() blends the two.
 */
#include "engine/Curve.h"

#include <algorithm>

namespace engine {
namespace {

template <class K> void sortKeys(std::vector<K>& keys) {
    // Stable, so keys at the same time keep their given order and can form a step.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

// Index of the key at or before t, and the blend towards the next one.
template <class K> std::pair<size_t, float> locate(const std::vector<K>& keys, float t) {
    // Outside the keys the end value holds. The zero blend also keeps Evaluate() from reading past
    // the last key.
    if (t <= keys.front().time) return {0, 0.0f};
    if (t >= keys.back().time) return {keys.size() - 1, 0.0f};
    size_t i = 1;
    while (keys[i].time < t)
        ++i;
    const K &a = keys[i - 1], &b = keys[i];
    float span = b.time - a.time;
    // With keys at 1 and 3, t = 1.5 gives 0.25.
    return {i - 1, span > 0 ? (t - a.time) / span : 1.0f};
}

} // namespace

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
    if (keys_.empty()) keys_.push_back({0, 1});
    sortKeys(keys_);
}

float Curve::Evaluate(float t) const {
    auto [i, blend] = locate(keys_, t);
    if (blend <= 0) return keys_[i].value;
    return Lerp(keys_[i].value, keys_[i + 1].value, blend);
}

Gradient::Gradient(std::vector<Key> keys) : keys_(std::move(keys)) {
    if (keys_.empty()) keys_.push_back({0, Color::White()});
    sortKeys(keys_);
}

Color Gradient::Evaluate(float t) const {
    auto [i, blend] = locate(keys_, t);
    if (blend <= 0) return keys_[i].color;
    return Color::Lerp(keys_[i].color, keys_[i + 1].color, blend);
}

} // namespace engine
