#pragma once
#include <string>

namespace puzzle {

// Whole numbers with comma thousands separators: 1250 -> "1,250".
std::string FormatAmount(long long amount);
void AppendAmount(std::string& out, long long amount);
// The short form for a place too narrow for the whole number: below 10,000 as it is, then
// truncated to one decimal with K, M, B or T ("12.3K", "1.2M", "3.4B"; "2M" for 2,000,000), so it
// never claims more than there is.
std::string FormatCompactAmount(long long amount);

// The running game's score display: "Score: 1,250", a line break, "Speed: 4".
std::string ScoreText(int score, int speed);
// The same into `out`, reusing its storage.
void WriteScoreText(std::string& out, int score, int speed);

} // namespace puzzle
