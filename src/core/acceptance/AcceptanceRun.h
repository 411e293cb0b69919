#pragma once

#include "core/DozelError.h"
#include "core/Instant.h"
#include "core/acceptance/AcceptanceCheck.h"
#include "core/acceptance/AcceptanceResult.h"

#include <QJsonObject>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <optional>
#include <vector>

// The record of one guided acceptance run. Nothing counts before the run started and the cat
// was on screen, a check that depends on another waits for it, and a failure is never
// overwritten. Refused observations are ignored; the caller sees the unchanged record.
class AcceptanceRun {
public:
    // A fresh record: a new random id, not started, every check pending and "not-tested".
    AcceptanceRun();

    // Begins a new run: the whole record is replaced by a fresh one started at `at`.
    void start(Instant at);
    // The cat came on screen; ignored before the run started.
    void appeared();
    // Typing in the probe was interrupted after the cat appeared, while `typingFocus` was
    // still pending; from then on that check cannot be recorded.
    void interruptTyping();
    void observe(AcceptanceCheck check, bool passed, const QString& evidence);

    const QUuid& id() const { return id_; }
    std::optional<Instant> startedAt() const { return startedAt_; }
    bool catAppeared() const { return catAppeared_; }
    bool typingInterrupted() const { return typingInterrupted_; }
    const std::vector<AcceptanceResult>& results() const { return results_; }

    AcceptanceStatus status(AcceptanceCheck check) const;
    bool complete() const;
    bool canMute() const;
    // What a guided run does not prove; the report carries these beside the run.
    static QStringList limitations();

    // The JSON form: "id" (upper-case 36-character text), "startedAt" (ISO-8601 in UTC, whole
    // seconds; left out while absent), "catAppeared", "typingInterrupted" and "results", an
    // array of objects with "check", "status" and "evidence".
    QJsonObject toJson() const;
    // Reads the same form: every key but "startedAt" is required; "startedAt" absent or null is
    // an absent start; unknown checks or statuses refuse the record; other keys are ignored.
    static std::expected<AcceptanceRun, DozelError> fromJson(const QJsonObject& json);

    bool operator==(const AcceptanceRun&) const = default;

private:
    const AcceptanceResult* firstResult(AcceptanceCheck check) const;

    QUuid id_;
    std::optional<Instant> startedAt_;
    bool catAppeared_ = false;
    bool typingInterrupted_ = false;
    std::vector<AcceptanceResult> results_;
};
