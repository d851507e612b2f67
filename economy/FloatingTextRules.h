#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace economy {

// The font size of a points text: bigger awards read bigger.
int PointsTextSize(int amount);

// The banner of a cascade's step: "Chain ×2", "Chain ×3", ... (nothing below 2), and its font
// size, which grows with the chain up to a limit.
std::string ChainBannerText(int multiplier);
int ChainBannerSize(int multiplier);

// The text of an element's running total, with the chain multiplier in front when above 1.
std::string ElementTotalText(int total, int multiplier);
// Large totals rise and fade more slowly, so they linger longer.
float ElementSpeedCoefficient(int total);

// The five element texts beside the well.
enum class FloatingElement { Air, Fire, Water, Earth, Void };
inline constexpr int kFloatingElementCount = 5;
std::optional<FloatingElement> FloatingElementOf(std::string_view element);
// "air", "fire", ...
std::string_view FloatingElementName(FloatingElement element);

// One floating text's rise and fade.
struct FloatingMotion {
    static constexpr float kFloatSpeed = 70;  // canvas units per second upward
    static constexpr float kFadeSpeed = 0.5f; // alpha per second

    float floatSpeed = kFloatSpeed;
    float fadeSpeed = kFadeSpeed;
    float speedCoefficient = 1;

    // Fades alpha and answers how far the text rises this frame.
    float Step(float& alpha, float dt) const;
};

} // namespace economy
