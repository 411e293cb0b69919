#pragma once

#include "core/Instant.h"
#include "core/session/SessionPhase.h"
#include "core/session/SessionSettings.h"

#include <optional>

// The focus/break cycle as a plain value. It owns no timer and reads no clock: every timed
// operation takes the current instant from its caller. An operation called in a phase where it
// does not apply changes nothing.
class SessionMachine {
public:
    static constexpr double minimumLength = 1;
    static constexpr double maximumLength = 86'400;
    static constexpr double defaultWorkSeconds = 1500;
    static constexpr double defaultBreakSeconds = 300;
    static constexpr double minimumDeparture = 0.7;
    static constexpr double maximumDeparture = 3;

    explicit SessionMachine(const SessionSettings& settings);

    SessionPhase phase() const { return phase_; }
    const SessionSettings& settings() const { return settings_; }
    // When the current phase ends; none in idle and paused.
    std::optional<Instant> deadline() const { return deadline_; }
    // The length of the current focus period or break as set when it began; 0 while idle.
    Seconds duration() const { return duration_; }
    // The complete-break flag copied from the settings when the running break began.
    bool activeCompleteBreak() const { return activeCompleteBreak_; }
    Seconds departureSeconds() const { return departureSeconds_; }

    // New lengths take effect with the next period, a changed complete-break flag with the next
    // break.
    void updateSettings(const SessionSettings& settings);
    // Ignored while resting or leaving, so a running break departs with the length it began with.
    void setDepartureDuration(Seconds seconds);

    void start(Instant now);
    void pause(Instant now);
    void resume(Instant now);
    void callCat(Instant now);
    void dismiss(Instant now);
    // At most one transition, counted from `now`, so deadlines missed during sleep take effect
    // one per tick.
    void tick(Instant now);
    void stop();

    Seconds remaining(Instant now) const;
    bool canDismiss() const { return phase_ == SessionPhase::resting && !activeCompleteBreak_; }
    bool catVisible() const {
        return phase_ == SessionPhase::resting || phase_ == SessionPhase::leaving;
    }

    static SessionSettings clamped(SessionSettings settings);
    static Seconds clampedDeparture(Seconds seconds);

    bool operator==(const SessionMachine&) const = default;

private:
    void beginBreak(Instant now);
    void becomeIdle();

    SessionPhase phase_ = SessionPhase::idle;
    SessionSettings settings_;
    std::optional<Instant> deadline_;
    Seconds duration_ = 0;
    Seconds pausedRemaining_ = 0;
    bool activeCompleteBreak_ = false;
    Seconds departureSeconds_ = minimumDeparture;
};
