/*
 * Turns stored boost strings into fractions and a game's numbers into the two rich-text lines of
 * the results.
 */
#include "puzzle/GameResults.h"

#include "engine/Store.h"
#include "puzzle/ScoreText.h"

#include <charconv>
#include <cmath>

namespace puzzle {

float ParseBoostFraction(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    float value = 0;
    // from_chars ignores the locale but does not skip spaces, hence the loop above. It stops at
    // the first character that does not fit, so "0.25x" still gives 0.25.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "inf" and "nan" parse without an error, so they need the finite test.
    if (error != std::errc() || !std::isfinite(value)) return 0;
    (void)end;
    return value;
}

BoostFractions ReadBoostFractions() {
    auto read = [](std::string_view key) { return ParseBoostFraction(engine::Store::GetString(key)); };
    return {read("air_boost"), read("fire_boost"), read("water_boost"), read("earth_boost")};
}

namespace {
void appendLine(std::string& out, std::string_view label, const std::string& value, bool best,
                std::string_view highlight) {
    if (!best) {
        out.append(label).append(": ").append(value);
        return;
    }
    // A best loses the colon and gains the colour and a star after it.
    out.append("<color=").append(highlight).append(">").append(label).append(" ").append(value);
    out.append(" </color> <color=").append(highlight).append(">*</color>");
}
} // namespace

std::string ResultsText(int score, int speed, int bestScore, int bestSpeed, std::string_view highlight) {
    std::string text;
    appendLine(text, "Score", FormatAmount(score), score >= bestScore, highlight);
    text += '\n';
    appendLine(text, "Speed", std::to_string(speed), speed >= bestSpeed, highlight);
    return text;
}

} // namespace puzzle
