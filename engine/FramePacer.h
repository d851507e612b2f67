#pragma once

namespace engine {

// When the windowed loop steps, draws and sleeps. Logic steps at a fixed interval with a bounded
// catch-up; a frame is drawn at most once per step (and no more often than a cap, if set); between
// them the loop sleeps until the next step is due. Times are seconds on a steady clock.
class FramePacer {
public:
    static constexpr int MaxCatchUpSteps = 5;

    // `maxFramesPerSecond` 0: one frame for every step that ran.
    FramePacer(double step, double maxFramesPerSecond, double now);

    // Steps due at `now`; a stall longer than the catch-up drops the time it could not make up
    // instead of running ever faster.
    int StepsDue(double now);
    // Whether to draw now: only when a step ran since the last frame, and the cap allows it.
    bool ShouldDraw(double now);
    void Drew(double now);
    // When the loop has something to do next: a step, or a frame the cap held back.
    double NextWake() const;

private:
    double step_, minFrameInterval_;
    double nextStep_;
    double lastDraw_ = -1e9;
    bool steppedSinceDraw_ = false;
};

// Sleeps until `seconds` on the steady clock: most of the way with the system's sleep, the last
// fraction of a millisecond by yielding, so a wake is neither late nor a busy wait.
void SleepUntilSteadySeconds(double seconds);
double SteadySeconds();

} // namespace engine
