// Writes bot games with their replays as a Lua table for the verified-submission benchmark:
//   make_games COUNT > games.lua
#include "PairBot.h"

#include <cstdio>
#include <cstdlib>

// Without an argument 100 games are written. atoi turns text that is not a number into 0, and the
// loop then leaves an empty table.
int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100;
    std::printf("return {\n");
    for (int k = 0; k < count; ++k) {
        // Seeds count up from 1000, so k = 5 plays with 1005 for both arguments and a larger COUNT
        // only adds rows after the earlier ones.
        const auto seed = static_cast<std::uint32_t>(1000 + k);
        const puzzle::FinishedGame g = puzzle::testing::PlayRecordedGame(seed, seed);
        std::printf(
            "{score=%d,speed=%d,clears=%d,difficulty=%d,time=%d,water=%d,earth=%d,air=%d,fire=%d,void=%d,"
            "dwater=%d,dearth=%d,dair=%d,dfire=%d,dvoid=%d,replay=\"%s\"},\n",
            g.score, g.speed, g.clears, g.difficulty, static_cast<int>(g.seconds), g.earned[0], g.earned[1],
            g.earned[2], g.earned[3], g.earned[4], g.destroyed[0], g.destroyed[1], g.destroyed[2],
            g.destroyed[3], g.destroyed[4], g.replay.c_str());
    }
    std::printf("}\n");
}
