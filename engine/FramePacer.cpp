#include "engine/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <cerrno>
#include <cmath>
#include <ctime>
#include <sys/prctl.h>
#endif

namespace engine {

FramePacer::FramePacer(double step, double maxFramesPerSecond, double now)
    : step_(step), minFrameInterval_(maxFramesPerSecond > 0 ? 1.0 / maxFramesPerSecond : 0), nextStep_(now) {}

int FramePacer::StepsDue(double now) {
    int steps = 0;
    while (now >= nextStep_ && steps < MaxCatchUpSteps) {
        nextStep_ += step_;
        ++steps;
    }
    if (now >= nextStep_) nextStep_ = now + step_;
    if (steps > 0) steppedSinceDraw_ = true;
    return steps;
}

bool FramePacer::ShouldDraw(double now) {
    // A little early counts: the cap is met on average, not missed by a wake's jitter.
    return steppedSinceDraw_ && now - lastDraw_ >= minFrameInterval_ - 0.0005;
}

void FramePacer::Drew(double now) {
    lastDraw_ = now;
    steppedSinceDraw_ = false;
}

double FramePacer::NextWake() const {
    if (steppedSinceDraw_) return std::min(nextStep_, lastDraw_ + minFrameInterval_);
    return nextStep_;
}

double FramePacer::Resume(double now, double cap) {
    double owed = std::clamp(now - nextStep_, 0.0, cap);
    if (now > nextStep_) nextStep_ = now;
    return owed;
}

void FramePacer::Rendered(double seconds) {
    drawTimes_[static_cast<size_t>(nextDrawTime_)] = std::max(0.0, seconds);
    nextDrawTime_ = (nextDrawTime_ + 1) % Remembered;
    drawTimeCount_ = std::min(drawTimeCount_ + 1, Remembered);
    // Every frame of the last two seconds would have been ready by then, with a little to spare
    // for the wake; never more than half a step.
    double slowest = *std::max_element(drawTimes_.begin(), drawTimes_.begin() + drawTimeCount_);
    showDelay_ = std::min(slowest + 0.0005, step_ / 2);
}

double FramePacer::ShowAt() const {
    return LastStepDue() + showDelay_;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepUntilSteadySeconds(double seconds) {
#if defined(__linux__)
    // An absolute wake on the clock steady_clock reads, with the process's timer slack at its
    // least: on time to a few tens of microseconds, and no yielding in a loop before it.
    static const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)slackSet;
    double whole = std::floor(seconds);
    timespec at{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
    if (at.tv_nsec >= 1000000000L) at = {at.tv_sec + 1, at.tv_nsec - 1000000000L};
    while (SteadySeconds() < seconds &&
           clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
#else
    // The system's sleep wakes up to a few tenths of a millisecond late; the rest is yielded away.
    constexpr double precise = 0.0002;
    double now = SteadySeconds();
    if (seconds - now > precise)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds - now - precise));
    while (SteadySeconds() < seconds)
        std::this_thread::yield();
#endif
}

} // namespace engine
