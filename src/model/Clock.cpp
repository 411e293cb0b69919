/*
 * Converts the system clock's ticks to seconds as a double, keeping the fraction.
 */
#include "model/Clock.h"

#include <chrono>

Instant SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
