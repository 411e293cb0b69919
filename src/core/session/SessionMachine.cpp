/*
 * Moves a session from idle through working and resting to leaving and back to idle, with paused
 * as a side state of working. The phase and the deadline change together: working, resting and
 * leaving hold a deadline, idle and paused hold none. Callers must keep calling tick, because a
 * deadline that has passed takes effect only there or in pause, which calls tick itself.
 */
#include "core/session/SessionMachine.h"

#include "core/FiniteClamp.h"

#include <algorithm>

SessionMachine::SessionMachine(const SessionSettings& settings)
    : settings_(clamped(settings)) {}

SessionSettings SessionMachine::clamped(SessionSettings settings) {
    settings.workSeconds =
        finiteClamp(settings.workSeconds, minimumLength, maximumLength, defaultWorkSeconds);
    settings.breakSeconds =
        finiteClamp(settings.breakSeconds, minimumLength, maximumLength, defaultBreakSeconds);
    return settings;
}

Seconds SessionMachine::clampedDeparture(Seconds seconds) {
    return finiteClamp(seconds, minimumDeparture, maximumDeparture, minimumDeparture);
}

void SessionMachine::updateSettings(const SessionSettings& settings) {
    settings_ = clamped(settings);
}

void SessionMachine::setDepartureDuration(Seconds seconds) {
    if (catVisible())
        return;
    departureSeconds_ = clampedDeparture(seconds);
}

void SessionMachine::start(Instant now) {
    if (phase_ != SessionPhase::idle)
        return;
    phase_ = SessionPhase::working;
    duration_ = settings_.workSeconds;
    deadline_ = now + settings_.workSeconds;
}

void SessionMachine::pause(Instant now) {
    if (phase_ != SessionPhase::working)
        return;
    // A pause at or after the deadline begins the break instead.
    tick(now);
    if (phase_ != SessionPhase::working)
        return;
    // The phase is still working after tick, so the deadline is set and can be dereferenced.
    pausedRemaining_ = std::max(*deadline_ - now, 0.0);
    phase_ = SessionPhase::paused;
    // With no deadline tick returns at once, so the pause lasts until resume, callCat or stop.
    deadline_.reset();
}

void SessionMachine::resume(Instant now) {
    if (phase_ != SessionPhase::paused)
        return;
    phase_ = SessionPhase::working;
    // The duration keeps the full length: a 1500 s period paused with 600 s left ends at now +
    // 600, while duration() still gives 1500.
    deadline_ = now + pausedRemaining_;
}

void SessionMachine::callCat(Instant now) {
    if (phase_ == SessionPhase::idle || phase_ == SessionPhase::working ||
        phase_ == SessionPhase::paused)
        beginBreak(now);
}

void SessionMachine::dismiss(Instant now) {
    if (!canDismiss())
        return;
    phase_ = SessionPhase::leaving;
    deadline_ = now + departureSeconds_;
}

void SessionMachine::tick(Instant now) {
    if (!deadline_ || now < *deadline_)
        return;
    switch (phase_) {
    case SessionPhase::working:
        beginBreak(now);
        break;
    case SessionPhase::resting:
        phase_ = SessionPhase::leaving;
        deadline_ = now + departureSeconds_;
        break;
    case SessionPhase::leaving:
        // Must come before start, which does nothing unless the phase is idle.
        becomeIdle();
        if (settings_.autoRestart)
            start(now);
        break;
    case SessionPhase::idle:
    case SessionPhase::paused:
        break;
    }
}

void SessionMachine::stop() {
    becomeIdle();
}

Seconds SessionMachine::remaining(Instant now) const {
    // Answered first, because paused has no deadline and would otherwise report 0.
    if (phase_ == SessionPhase::paused)
        return pausedRemaining_;
    if (!deadline_)
        return 0;
    return std::max(*deadline_ - now, 0.0);
}

void SessionMachine::beginBreak(Instant now) {
    phase_ = SessionPhase::resting;
    duration_ = settings_.breakSeconds;
    deadline_ = now + settings_.breakSeconds;
    // Drops the frozen time of a paused focus period that callCat has cut short.
    pausedRemaining_ = 0;
    activeCompleteBreak_ = settings_.completeBreak;
}

void SessionMachine::becomeIdle() {
    phase_ = SessionPhase::idle;
    deadline_.reset();
    duration_ = 0;
    pausedRemaining_ = 0;
    activeCompleteBreak_ = false;
}
