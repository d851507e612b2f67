#pragma once

namespace puzzle {

// The playing time of a game, counted in whole frames: a float summed once a frame loses the
// small frame time against a large total (seconds a minute after an hour), a count does not. A
// change of frame length starts a new count, kept beside the earlier ones.
class PlayClock {
public:
    void Reset() { *this = PlayClock(); }
    // One frame of play that lasted `seconds` (nothing for a frame that let no game time pass).
    void Tick(float seconds) {
        if (!(seconds > 0)) return;
        if (seconds != frameSeconds_) {
            earlierSeconds_ += static_cast<double>(frames_) * frameSeconds_;
            frames_ = 0;
            frameSeconds_ = seconds;
        }
        ++frames_;
    }
    double Seconds() const { return earlierSeconds_ + static_cast<double>(frames_) * frameSeconds_; }
    long long Frames() const { return frames_; }

private:
    long long frames_ = 0;
    double frameSeconds_ = 0;
    double earlierSeconds_ = 0;
};

} // namespace puzzle
