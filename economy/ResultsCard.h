#pragma once
#include <string>
#include <string_view>

namespace economy {

// The card in the middle of the screen after a game: the score large, a star when it is the best,
// the speed, and what the game earned counted up as it flies to the counters.
namespace ResultsCard {

struct Tally {
    int coins = 0, gems = 0, elements = 0;
    bool operator==(const Tally&) const = default;
};

// The card's lines.
std::string ScoreLine(int score);            // "48,210"
std::string SpeedLine(int speed, bool best); // "Speed 7", "Speed 7 (best)"
// "Coins +3    Gems +1    Elements +40", or broken before "Elements" on two lines.
std::string TallyLine(const Tally& tally, bool twoLines = false);
inline constexpr std::string_view kBestLine = "New best!";

void Show(int score, int speed, bool bestScore, bool bestSpeed);
void Update(const Tally& tally);
void Hide();
bool Showing();

} // namespace ResultsCard

} // namespace economy
