// Plays stored replays with the rules library as this compiler built it and compares each outcome
// with the one stored beside it. With --record it plays new games by the test bot and writes them.
//   replay-check FILE...                      exit 0 when every replay plays to its stored outcome
//   replay-check --record SEED BOT DIFFICULTY  prints a new replay file
#include "../PairBot.h"
#include "rules/ReplayPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The outcome as one line: every number exactly, the play time as its double's hexadecimal form.
std::string OutcomeLine(const puzzle::FinishedGame& game) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%a", game.seconds);
    std::ostringstream line;
    line << "score " << game.score << " speed " << game.speed << " clears " << game.clears << " difficulty "
         << game.difficulty << " seconds " << seconds << " earned";
    for (int amount : game.earned)
        line << ' ' << amount;
    line << " destroyed";
    for (int amount : game.destroyed)
        line << ' ' << amount;
    return line.str();
}

int Check(const char* path) {
    std::ifstream in(path);
    std::string expected, replay;
    if (!std::getline(in, expected) || !std::getline(in, replay)) {
        std::fprintf(stderr, "%s: not a replay file\n", path);
        return 1;
    }
    const rules::ReplayOutcome outcome = rules::PlayReplay(replay);
    if (!outcome.Played()) {
        std::fprintf(stderr, "%s: %s\n", path, outcome.fault.c_str());
        return 1;
    }
    const std::string actual = OutcomeLine(outcome.game);
    if (actual != expected) {
        std::fprintf(stderr, "%s:\n  stored: %s\n  played: %s\n", path, expected.c_str(), actual.c_str());
        return 1;
    }
    std::printf("%s: %s\n", path, actual.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--record") {
        const puzzle::FinishedGame game = puzzle::testing::PlayRecordedGame(
            static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 0)),
            static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 0)), std::atoi(argv[4]));
        std::printf("%s\n%s\n", OutcomeLine(game).c_str(), game.replay.c_str());
        return game.replay.empty() ? 1 : 0;
    }
    int failed = 0;
    for (int k = 1; k < argc; ++k)
        failed += Check(argv[k]);
    return failed == 0 && argc > 1 ? 0 : 1;
}
