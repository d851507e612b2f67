#pragma once

namespace engine {

// The game clock. Game time follows the time scale (a paused game stops it); unscaled time
// runs on. In headless runs both advance by the fixed frame time, so runs repeat exactly.
class Time {
public:
    static float deltaTime() { return delta_; }
    static double time() { return time_; }
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static double unscaledTime() { return unscaledTime_; }
    static long frameCount() { return frame_; }
    static float timeScale() { return scale_; }
    static void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

    // The main loop's: starts a new frame that lasts `seconds` of real time.
    static void BeginFrame(double seconds) {
        unscaledDelta_ = static_cast<float>(seconds);
        delta_ = static_cast<float>(seconds * scale_);
        unscaledTime_ += seconds;
        time_ += seconds * scale_;
        ++frame_;
    }
    static void Reset() {
        delta_ = unscaledDelta_ = 0;
        time_ = unscaledTime_ = 0;
        frame_ = 0;
        scale_ = 1;
    }

private:
    static inline float delta_ = 0, unscaledDelta_ = 0, scale_ = 1;
    static inline double time_ = 0, unscaledTime_ = 0;
    static inline long frame_ = 0;
};

} // namespace engine
