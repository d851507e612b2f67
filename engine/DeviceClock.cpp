/*
 * Reads the system's wall clock in fractional seconds, shifted by the adjustable offset.
 */
#include "engine/DeviceClock.h"

#include <chrono>

namespace engine {

double DeviceClock::Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() + offset_;
}

} // namespace engine
