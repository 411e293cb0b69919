/*
 * Looks up the raw text of a session phase, or the phase for a raw text, in one table shared by
 * both directions.
 */
#include "core/SessionPhase.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<SessionPhase, const char*>, 5> phaseNames{{
    {SessionPhase::idle, "idle"},
    {SessionPhase::working, "working"},
    {SessionPhase::paused, "paused"},
    {SessionPhase::resting, "resting"},
    {SessionPhase::leaving, "leaving"},
}};

} // namespace

QString toRaw(SessionPhase phase) {
    for (const auto& [value, name] : phaseNames) {
        if (value == phase)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<SessionPhase> sessionPhaseFromRaw(const QString& raw) {
    for (const auto& [value, name] : phaseNames) {
        if (raw == QLatin1String(name))
            return value;
    }
    // Text that matches no row exactly is left to the caller to handle; no phase is assumed.
    return std::nullopt;
}
