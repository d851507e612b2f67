#pragma once

namespace engine {

// The device's date and time as seconds since 1970. The headless runner can move it on while
// the application is in the background, so that what happens after a long absence can be played
// in a script.
class DeviceClock {
public:
    static double Now();
    static void MoveOn(double seconds) { offset_ += seconds; }
    static void Reset() { offset_ = 0; }

private:
    static inline double offset_ = 0;
};

} // namespace engine
