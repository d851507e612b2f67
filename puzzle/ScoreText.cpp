/*
 * Formats amounts and the score display. AppendAmount does the digit grouping the other amount
 * functions build on and adds to what the string holds, while WriteScoreText clears its string
 * first.
 */
#include "puzzle/ScoreText.h"

#include <charconv>

#include <climits>

namespace puzzle {

namespace {
void appendDigits(std::string& out, long long value) {
    // A 64-bit number needs at most 20 characters with its sign, so the conversion always fits.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}
} // namespace

void AppendAmount(std::string& out, long long amount) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, amount).ptr;
    char* first = digits;
    // The sign goes out first and is not counted, otherwise -123 would become "-,123".
    if (*first == '-') out += *first++;
    auto count = end - first;
    for (auto i = 0; i < count; ++i) {
        // A comma goes in wherever the digits left are a multiple of three: for 1250, at i = 1
        // with three left.
        if (i > 0 && (count - i) % 3 == 0) out += ',';
        out += first[i];
    }
}

std::string FormatAmount(long long amount) {
    std::string out;
    AppendAmount(out, amount);
    return out;
}

std::string FormatCompactAmount(long long amount) {
    // LLONG_MIN has no positive counterpart, so negating it would overflow; LLONG_MAX stands in.
    if (amount < 0) return "-" + FormatCompactAmount(amount == LLONG_MIN ? LLONG_MAX : -amount);
    if (amount < 10'000) return FormatAmount(amount);
    constexpr struct {
        long long unit;
        char suffix;
    } kUnits[] = {{1'000'000'000'000'000LL, 'Q'},
                  {1'000'000'000'000LL, 'T'},
                  {1'000'000'000LL, 'B'},
                  {1'000'000LL, 'M'},
                  {1'000LL, 'K'}};
    for (const auto& [unit, suffix] : kUnits) {
        if (amount < unit) continue;
        const long long whole = amount / unit;
        // Integer division truncates: 12,345 leaves 345 after 12 thousands, and 345 / 100 gives 3,
        // so "12.3K".
        const long long tenth = amount % unit / (unit / 10);
        std::string out;
        AppendAmount(out, whole);
        // a tenth is worth showing only beside a short whole part
        if (tenth > 0 && whole < 100) out += "." + std::to_string(tenth);
        return out + suffix;
    }
    return FormatAmount(amount);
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
