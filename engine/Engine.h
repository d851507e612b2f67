#pragma once
#include "engine/Options.h"

#include <functional>

namespace engine {

// The main loop. Each logic frame: input, per-frame steps, routines, late steps, end-of-frame
// routines and destroys; then drawing. Windowed runs step at a fixed 1/60 s with a bounded
// catch-up; headless runs step once per frame with the fixed frame time and draw only for
// screenshots.
class Engine {
public:
    // Sets everything up, calls `startScene` to build the first scene, runs until the window
    // closes, the script ends or Quit is called, and returns the process exit code.
    static int Run(const Options& options, const std::function<void()>& startScene);
    static void Quit();
    static const Options& options();
    // Starts the services of a run without a loop (tests and benchmarks).
    static void StartServices(const Options& options);
    static void StopServices();
    // One logic frame with these events.
    static void StepFrame(const std::vector<struct InputEvent>& events, double seconds);
};

} // namespace engine
