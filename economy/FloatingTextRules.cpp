/*
 * Pure rules that turn amounts and multipliers into the font sizes, strings and speeds of the
 * floating texts, keeping no state, so the manager can call them in any order.
 */
#include "economy/FloatingTextRules.h"

#include <algorithm>

namespace economy {

int PointsTextSize(int amount) {
    if (amount < 10) return 20;
    if (amount < 30) return 24;
    if (amount < 100) return 30;
    if (amount < 1000) return 36;
    return 40;
}

// Empty below 2, which makes ShowChainBanner return without touching the banner.
std::string ChainBannerText(int multiplier) {
    if (multiplier < 2) return {};
    return "Chain \xc3\x97" // the multiplication sign in UTF-8
           + std::to_string(multiplier);
}

// Multiplier 3 gives 38; 6 reaches 56, and higher ones stay there.
int ChainBannerSize(int multiplier) {
    constexpr int kFirst = 32, kStep = 6, kLargest = 56;
    return std::clamp(kFirst + kStep * (multiplier - 2), kFirst, kLargest);
}

// Total 12 with multiplier 3 gives "<size=20>(x3)</size> <size=36>12</size>".
std::string ElementTotalText(int total, int multiplier) {
    const int size = total < 5 ? 24 : total <= 10 ? 30 : total <= 20 ? 36 : 40;
    std::string text;
    if (multiplier > 1) text += "<size=20>(x" + std::to_string(multiplier) + ")</size> ";
    text += "<size=" + std::to_string(size) + ">" + std::to_string(total) + "</size>";
    return text;
}

// Uses the same bands as the font size above, so a bigger total lingers longer.
float ElementSpeedCoefficient(int total) {
    if (total < 5) return 0.8f;
    if (total <= 10) return 0.75f;
    if (total <= 20) return 0.7f;
    return 0.65f;
}

// Matches exact lowercase names; SpawnFloatingElementText ignores an element that yields nullopt.
std::optional<FloatingElement> FloatingElementOf(std::string_view element) {
    if (element == "air") return FloatingElement::Air;
    if (element == "fire") return FloatingElement::Fire;
    if (element == "water") return FloatingElement::Water;
    if (element == "earth") return FloatingElement::Earth;
    if (element == "void") return FloatingElement::Void;
    return std::nullopt;
}

std::string_view FloatingElementName(FloatingElement element) {
    switch (element) {
    case FloatingElement::Air:
        return "air";
    case FloatingElement::Fire:
        return "fire";
    case FloatingElement::Water:
        return "water";
    case FloatingElement::Earth:
        return "earth";
    case FloatingElement::Void:
        return "void";
    }
    return {};
}

// The coefficient scales fade and rise alike, so a slower text lasts longer but climbs about the
// same height.
float FloatingMotion::Step(float& alpha, float dt) const {
    alpha = std::max(0.0f, alpha - fadeSpeed * speedCoefficient * dt);
    return floatSpeed * speedCoefficient * dt;
}

} // namespace economy
