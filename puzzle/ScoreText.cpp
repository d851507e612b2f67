/*
 * Builds the score display and comma-grouped numbers by appending digits to a caller's string.
 */
#include "puzzle/ScoreText.h"

#include <charconv>

namespace puzzle {

namespace {
void appendDigits(std::string& out, long long value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}
} // namespace

void AppendAmount(std::string& out, long long amount) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, amount).ptr;
    char* first = digits;
    // The sign is set aside first; counted as a digit, it would turn -250 into -,250.
    if (*first == '-') out += *first++;
    auto count = end - first;
    for (auto i = 0; i < count; ++i) {
        // A comma goes in where the digits left are a multiple of three: for 1250, i = 1 leaves 3,
        // giving 1,250.
        if (i > 0 && (count - i) % 3 == 0) out += ',';
        out += first[i];
    }
}

std::string FormatAmount(long long amount) {
    std::string out;
    AppendAmount(out, amount);
    return out;
}

void WriteScoreText(std::string& out, int score, int speed) {
    out.clear();
    out += "Score: ";
    AppendAmount(out, score);
    out += "\nSpeed: ";
    appendDigits(out, speed);
}

std::string ScoreText(int score, int speed) {
    std::string out;
    WriteScoreText(out, score, speed);
    return out;
}

} // namespace puzzle
