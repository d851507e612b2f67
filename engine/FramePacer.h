#pragma once
#include <array>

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

    // The loop slept past its steps (nothing moved): the seconds of game time owed since the last
    // step (at most `cap`), and the next step is due at once.
    double Resume(double now, double cap);

    // A frame was drawn `seconds` after its step was due. Frames are shown at a steady time after
    // their step (the time the slowest recent frame took), so one that takes longer to draw than
    // the last does not reach the screen later: the display sees an even pace.
    void Rendered(double seconds);
    // When the latest step that ran was due.
    double LastStepDue() const { return nextStep_ - step_; }
    // When to show the frame drawn for the latest step.
    double ShowAt() const;

private:
    double step_, minFrameInterval_;
    double nextStep_;
    double lastDraw_ = -1e9;
    bool steppedSinceDraw_ = false;
    static constexpr int Remembered = 120; // two seconds of frames
    std::array<double, Remembered> drawTimes_{};
    int drawTimeCount_ = 0, nextDrawTime_ = 0;
    double showDelay_ = 0;
};

// Sleeps until `seconds` on the steady clock, waking neither late nor in a busy wait.
void SleepUntilSteadySeconds(double seconds);
double SteadySeconds();

} // namespace engine
