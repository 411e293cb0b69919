/*
 * Maps the phases to their text names and back through one table, so a new phase needs a row here
 * and a larger count.
 */
#include "core/session/SessionPhase.h"

#include "core/RawNames.h"

namespace {

constexpr RawNames<SessionPhase, 5> phaseNames{{{
    {SessionPhase::idle, "idle"},
    {SessionPhase::working, "working"},
    {SessionPhase::paused, "paused"},
    {SessionPhase::resting, "resting"},
    {SessionPhase::leaving, "leaving"},
}}};

} // namespace

QString toRaw(SessionPhase phase) {
    return phaseNames.toRaw(phase);
}

std::optional<SessionPhase> sessionPhaseFromRaw(const QString& raw) {
    return phaseNames.fromRaw(raw);
}
