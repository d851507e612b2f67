#include "puzzle/ScoreText.h"

namespace puzzle {

std::string FormatAmount(long long amount) {
    bool negative = amount < 0;
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string ScoreText(int score, int speed) {
    return "Score: " + FormatAmount(score) + "\nSpeed: " + std::to_string(speed);
}

} // namespace puzzle
