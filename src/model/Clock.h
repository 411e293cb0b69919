#pragma once

#include "core/Instant.h"

// The model's only source of time. The application passes the system clock; tests and tools
// pass a manual clock that they advance by hand, so every reading within one operation sees the
// same instant.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
};

// The wall clock, in seconds since the Unix epoch with sub-millisecond precision.
class SystemClock final : public Clock {
public:
    Instant now() const override;
};

// A clock that stands still until it is told otherwise.
class ManualClock final : public Clock {
public:
    explicit ManualClock(Instant start)
        : current(start) {}

    Instant now() const override { return current; }
    void set(Instant instant) { current = instant; }
    void advance(Seconds seconds) { current += seconds; }

private:
    Instant current;
};
