#pragma once

#include <QByteArray>

#include <optional>

// The user's timer settings. The record holds what it is given; SessionMachine clamps the
// lengths when it takes the record in.
struct SessionSettings {
    double workSeconds = 0;     // length of a focus period
    double breakSeconds = 0;    // length of a break
    bool autoRestart = false;   // the next focus period starts when a break's departure ends
    bool completeBreak = false; // a break cannot be ended early
    bool soundEnabled = false;  // the purr also plays as sound (read by the model)

    bool operator==(const SessionSettings&) const = default;

    // The stored JSON form: one object with all five members in field order, compact.
    QByteArray toJson() const;
    // Reads the stored form; a missing member or one of the wrong JSON type fails the whole
    // record. Other members are ignored and nothing is clamped.
    static std::optional<SessionSettings> fromJson(const QByteArray& json);
};
