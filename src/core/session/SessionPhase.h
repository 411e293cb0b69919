#pragma once

#include <QString>

#include <optional>

// The phase of the focus/break cycle.
enum class SessionPhase {
    idle,    // no period runs
    working, // a focus period runs towards its deadline
    paused,  // a focus period is paused; its remaining time is frozen
    resting, // a break runs; the animal is on the desktop
    leaving, // the animal's departure animation plays; the break is over
};

QString toRaw(SessionPhase phase);
std::optional<SessionPhase> sessionPhaseFromRaw(const QString& raw);
