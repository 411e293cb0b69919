#pragma once

#include "core/acceptance/AcceptanceRun.h"

#include <QByteArray>
#include <QDateTime>

// "acceptance.json": the run with the moment it was written, how many displays there were and
// what a guided run cannot prove. Pretty-printed, keys sorted, dates ISO-8601 in UTC. Nothing the
// person types is part of it.
namespace AcceptanceReport {

inline constexpr char fileName[] = "acceptance.json";
inline constexpr char mode[] = "guided-user-input";

QByteArray encode(const AcceptanceRun& run, int displayCount, const QDateTime& recordedAt);

} // namespace AcceptanceReport
