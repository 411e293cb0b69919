#pragma once

#include "core/acceptance/AcceptanceRun.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <expected>

// "acceptance.json": the run with the moment it was written, how many displays there were and
// what a guided run cannot prove. Pretty-printed like the other reports (two-blank indent, keys
// sorted, `"key" : value`), dates ISO-8601 in UTC. Nothing the person types is part of it.
namespace AcceptanceReport {

inline constexpr char fileName[] = "acceptance.json";
inline constexpr char mode[] = "guided-user-input";

// Fails only when the document can't be written as JSON; the text says why.
std::expected<QByteArray, QString> encode(const AcceptanceRun& run, int displayCount,
                                          const QDateTime& recordedAt);

} // namespace AcceptanceReport
