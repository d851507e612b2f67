#include "engine/Engine.h"

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/FramePacer.h"
#include "engine/FrameStats.h"
#include "engine/Graphics.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ReplayRecorder.h"
#include "engine/Scheduler.h"
#include "engine/ScriptRunner.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/platform/EventReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace engine {
namespace {
Options currentOptions;
bool quitRequested = false;
ReplayRecorder* recorder = nullptr;

uint32_t chooseSeed(const Options& options) {
    if (options.seed) return *options.seed;
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int runHeadless(const Options& options) {
    ScriptRunner runner;
    std::string error;
    if (options.script.empty()) {
        std::fprintf(stderr, "elemora: --headless needs --script FILE\n");
        return 2;
    }
    if (!runner.Load(options.script, error)) {
        std::fprintf(stderr, "elemora: %s\n", error.c_str());
        return 2;
    }
    runner.SetStateCommandListener([](const std::string& line) {
        if (recorder) recorder->Command(line);
    });
    std::vector<InputEvent> events;
    using Clock = std::chrono::steady_clock;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.frameTime));
    auto frameStart = Clock::now();
    while (!quitRequested && runner.NextFrame(events)) {
        // Headless frames run as fast as they can, but while a server answer is awaited they keep
        // to real time, so that an answer takes as many game seconds as it takes seconds.
        if (Http::InFlight() > 0) std::this_thread::sleep_until(frameStart + frame);
        frameStart = Clock::now();
        Engine::StepFrame(events, options.frameTime);
    }
    if (runner.failed()) {
        std::fprintf(stdout, "SCRIPT FAILED: %s\n", runner.failure().c_str());
        std::fflush(stdout);
        std::fprintf(stderr, "elemora: %s\n", runner.failure().c_str());
        return 1;
    }
    return 0;
}

int runWindowed(const Options& options) {
    const double step = options.frameTime;
    platform::EventReader reader;
    std::vector<InputEvent> pending, frameEvents;
    FramePacer pacer(step, options.maxFramesPerSecond, SteadySeconds());
    FrameStats stats;
    // A script plays the game in the window as it would headless (the benchmark's game); the
    // window's own input is then ignored, but closing it still ends the run.
    std::unique_ptr<ScriptRunner> script;
    if (!options.script.empty()) {
        script = std::make_unique<ScriptRunner>();
        std::string error;
        if (!script->Load(options.script, error)) {
            std::fprintf(stderr, "elemora: %s\n", error.c_str());
            return 2;
        }
        if (options.frameStats) script->SetMeasureListener([&stats] { stats.Restart(SteadySeconds()); });
    }
    // One logic step of `seconds`: the window's input gathered since the last, or the script's frame.
    auto runStep = [&](double seconds, bool withInput) {
        frameEvents.clear();
        if (withInput) {
            frameEvents.swap(pending);
            pending.clear();
        }
        if (script) {
            frameEvents.clear();
            if (!script->NextFrame(frameEvents)) {
                quitRequested = true;
                return;
            }
        }
        Engine::StepFrame(frameEvents, seconds);
    };
    // Frames in a row that drew exactly the picture before. A still screen with nothing held,
    // nothing awaited from the network and no routine due soon sleeps until the next event, the
    // first routine's time or a short while (a clock that ticks each second stays on time), then
    // makes up the game time it slept in one step.
    constexpr int StillFramesBeforeSleep = 30;
    constexpr double LongestSleep = 0.2, LongestMadeUp = 0.5;
    int stillFrames = 0;
    bool slept = false;
    while (!quitRequested) {
        if (reader.Poll(pending) == platform::EventReader::Result::Quit) break;
        if (reader.pauseChanged()) {
            World::NotifyPause(reader.paused());
            if (reader.paused()) {
                Audio::PauseAll();
                Store::Checkpoint();
            } else {
                Audio::ResumeAll();
            }
        }
        if (reader.focusChanged()) World::NotifyFocus(reader.focused());
        if (reader.exposed()) Graphics::Invalidate();
        double owed = 0;
        int madeUp = 0;
        if (slept) {
            owed = pacer.Resume(SteadySeconds(), LongestMadeUp);
            slept = false;
            // Input waits for a step of the usual length: what it starts begins evenly.
            if (owed > 0 && !pending.empty()) {
                runStep(owed, false);
                owed = 0;
                madeUp = 1;
            }
        }
        int due = quitRequested ? 0 : pacer.StepsDue(SteadySeconds());
        if (options.frameStats) stats.Turned(due + madeUp);
        for (int steps = due; steps > 0 && !quitRequested; --steps) {
            runStep(step + owed, true);
            owed = 0;
        }
        if (quitRequested) break;
        // Drawn at most once per logic step: a frame between steps would show the same picture.
        if (pacer.ShouldDraw(SteadySeconds())) {
            stillFrames = Graphics::RenderFrame() ? 0 : stillFrames + 1;
            if (!Graphics::ShowWaitsForDisplay()) {
                pacer.Rendered(SteadySeconds() - pacer.LastStepDue());
                SleepUntilSteadySeconds(pacer.ShowAt());
            }
            bool shown = Graphics::ShowFrame();
            double now = SteadySeconds();
            pacer.Drew(now);
            if (options.frameStats && shown) stats.Shown(now);
        }
        if (stillFrames >= StillFramesBeforeSleep && pending.empty() && Http::InFlight() == 0 &&
            !Input::anyKeyDown() && Input::touchCount() == 0) {
            double due = Scheduler::SecondsUntilDue();
            if (due > step) {
                reader.WaitForEvent(std::min(due, LongestSleep));
                slept = true;
                continue;
            }
        }
        // Where presenting waits for the display, the wait is mostly spent there already.
        SleepUntilSteadySeconds(pacer.NextWake());
    }
    if (options.frameStats) std::fputs(stats.Report(SteadySeconds()).c_str(), stdout);
    if (script && script->failed()) {
        std::fprintf(stdout, "SCRIPT FAILED: %s\n", script->failure().c_str());
        return 1;
    }
    return 0;
}
} // namespace

const Options& Engine::options() {
    return currentOptions;
}
void Engine::Quit() {
    quitRequested = true;
}

void Engine::StartServices(const Options& options) {
    currentOptions = options;
    quitRequested = false;
    if (!options.assets.empty()) SetAssetDir(options.assets);
    Random::Seed(chooseSeed(options));
    Time::Reset();
    Input::Reset();
    if (!Graphics::IsOpen()) Device::SetScreenSize(options.width, options.height);
    if (!options.platform.empty()) Device::SetPlatform(options.platform);
    if (!options.deviceModel.empty()) Device::SetModel(options.deviceModel);
    Device::SetInternetReachable(!options.offline);
    Http::SetOffline(options.offline);
    Http::SetReplayingAnswers(options.replayAnswers);
    if (options.store.empty())
        Store::OpenDefault();
    else
        Store::Open(options.store);
    Audio::Init(options.headless);
}

void Engine::StopServices() {
    World::Reset();
    Audio::Shutdown();
    Http::Shutdown();
    Store::Close();
    Graphics::Close();
}

void Engine::StepFrame(const std::vector<InputEvent>& events, double seconds) {
    if (recorder) recorder->Frame(events);
    Time::BeginFrame(seconds);
    Input::BeginFrame(events);
    Http::Poll();
    Store::Service();
    World::Step();
    // Headless, or windowed without a usable sound device, the mixer follows game time; with a
    // device this does nothing (the device pulls the stream).
    Audio::Advance(seconds);
}

int Engine::Run(const Options& options, const std::function<void()>& startScene) {
    // Checked before anything else starts, so the one line is all a display-less user sees.
    if (!options.headless && !Graphics::OpenWindow("Elemora", options.width, options.height)) {
        std::fprintf(stderr,
                     "elemora: no display to open a window on; run it under 'xvfb-run -a' or headless with "
                     "'--headless --script FILE'\n");
        return 1;
    }
    StartServices(options);
    if (options.headless) Graphics::OpenOffscreen(options.width, options.height);
    Graphics::SetWindowIcon("Icons/elemora");
    if (!options.script.empty() && ScriptRunner::HasPresets(options.script)) {
        // A recording brings its own store: a fresh one in memory unless --store names a file.
        if (options.store.empty())
            Store::OpenMemory();
        else
            Store::DeleteAll();
        std::string error;
        if (!ScriptRunner::ApplyPresets(options.script, error)) {
            std::fprintf(stderr, "elemora: %s\n", error.c_str());
            StopServices();
            return 2;
        }
    }
    // Recorded after the presets went in: the recording starts from the store the session had.
    ReplayRecorder replay;
    if (!options.record.empty()) {
        if (!replay.Open(options.record, options)) {
            std::fprintf(stderr, "elemora: cannot write the recording %s\n", options.record.c_str());
            StopServices();
            return 2;
        }
        recorder = &replay;
        Http::SetAnswerListener([](const HttpRequest& request) {
            if (recorder) recorder->Answer(request);
        });
    }
    startScene();
    int code = options.headless ? runHeadless(options) : runWindowed(options);
    recorder = nullptr;
    Http::SetAnswerListener(nullptr);
    replay.Close();
    StopServices();
    return code;
}

} // namespace engine
