#include "app/DemoScene.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef ELEMORA_HAS_GAME
#include "shell/InitializerScript.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A script's own option lines (a recording's seed and size) come first; the command line wins.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--script") {
            std::string error;
            auto scripted = engine::ScriptRunner::ReadOptions(args[i + 1], error);
            if (!error.empty()) {
                std::fprintf(stderr, "elemora: %s\n", error.c_str());
                return 2;
            }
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
        if (!options->engineDemo) {
            shell::InitializerScript::CreateStartupScene();
            return;
        }
#endif
        app::BuildDemoScene();
    });
}
