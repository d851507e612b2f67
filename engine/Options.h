#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Command-line options of the game, windowed or headless.
struct Options {
    bool headless = false;
    std::string script; // --script FILE
    std::string record; // --record FILE
    std::string store;  // --store PATH (default: the user's data folder)
    std::optional<uint32_t> seed;
    int width = 1280, height = 720;
    std::string platform;    // --platform NAME (default: the build's)
    std::string deviceModel; // --device-model TEXT
    bool offline = false;
    std::string server; // --server URL
    double frameTime = 1.0 / 60.0;
    double maxFramesPerSecond = 0; // --max-fps N: 0 draws once per logic step
    bool frameStats = false;       // --frame-stats: a windowed run prints what it measured at its end
    std::string assets;            // --assets DIR
    bool engineDemo = false;
    // --replay-answers: server requests are not sent; each takes the script's recorded answer.
    bool replayAnswers = false;
};

// Parses argv; on a bad option returns nothing and fills `error` with one readable line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string OptionsUsage();

} // namespace engine
