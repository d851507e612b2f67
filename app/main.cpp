/*
 * Turns the command line into one of a few outcomes: a replay played without a window, the help
 * text, an error message, or a running engine. A script's options are merged in before parsing, so
 * everything after that sees a single argument list. The engine receives a callback that builds
 * its first scene, the game's or the demo's. Unusable input exits with 2, and a replay that reads
 * but does not play to a game exits with 1.
 */
#include "app/DemoScene.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef ELEMORA_HAS_GAME
#include "rules/ReplayPlayer.h"
#include "shell/InitializerScript.h"

#include <cmath>
#include <fstream>
#endif

namespace {

#ifdef ELEMORA_HAS_GAME
// --play-replay FILE: plays a game's replay (the file's last line of text) headless, by the rules,
// and prints what it gives, as the server would count it.
int PlayReplayFile(const std::string& path) {
    std::ifstream in(path);
    std::string line, replay;
    while (std::getline(in, line))
        if (!line.empty()) replay = line;
    // A file that cannot be opened fails without reaching end of file, so the first test catches
    // it; an empty file does reach the end and is caught by the second.
    if (!in.eof() || replay.empty()) {
        std::fprintf(stderr, "elemora: %s holds no replay\n", path.c_str());
        return 2;
    }
    const rules::ReplayOutcome outcome = rules::PlayReplay(replay);
    if (!outcome.Played()) {
        std::fprintf(stderr, "elemora: the replay does not play to a game: %s\n", outcome.fault.c_str());
        return 1;
    }
    const puzzle::FinishedGame& g = outcome.game;
    // Seconds are rounded down, so 61.9 prints as 61.
    std::printf("seed %u difficulty %d frames %lld\nscore %d speed %d clears %d time %d\n"
                "water %d earth %d air %d fire %d void %d\n",
                outcome.settings.seed, g.difficulty, outcome.frames, g.score, g.speed, g.clears,
                static_cast<int>(std::floor(g.seconds)), g.earned[0], g.earned[1], g.earned[2], g.earned[3],
                g.earned[4]);
    return 0;
}
#endif

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef ELEMORA_HAS_GAME
    if (args.size() == 2 && args[0] == "--play-replay") return PlayReplayFile(args[1]);
#endif
    // A script's own option lines (a recording's seed and size) come first; the command line wins.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--script") {
            std::string error;
            auto scripted = engine::ScriptRunner::ReadOptions(args[i + 1], error);
            if (!error.empty()) {
                std::fprintf(stderr, "elemora: %s\n", error.c_str());
                return 2;
            }
            // Inserting moves the elements and may reallocate the list, so the loop must stop
            // here; only the first --script is read.
            args.insert(args.begin(), scripted.begin(), scripted.end());
            break;
        }
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n\nScript commands (--script FILE), one a line:\n%s",
                        engine::OptionsUsage().c_str(), engine::ScriptRunner::CommandsHelp().c_str());
            return 0;
        }
    std::string error;
    auto options = engine::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "elemora: %s\n%s\n", error.c_str(), engine::OptionsUsage().c_str());
        return 2;
    }
    return engine::Engine::Run(*options, [&] {
#ifdef ELEMORA_HAS_GAME
        // Returning here keeps the demo from being built on top of the game's scene.
        if (!options->engineDemo) {
            shell::InitializerScript::CreateStartupScene();
            return;
        }
#endif
        app::BuildDemoScene();
    });
}
