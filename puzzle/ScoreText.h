#pragma once
#include <string>

namespace puzzle {

// Whole numbers with comma thousands separators: 1250 -> "1,250".
std::string FormatAmount(long long amount);
void AppendAmount(std::string& out, long long amount);

// The running game's score display: "Score: 1,250", a line break, "Speed: 4".
std::string ScoreText(int score, int speed);
// The same into `out`, reusing its storage.
void WriteScoreText(std::string& out, int score, int speed);

} // namespace puzzle
