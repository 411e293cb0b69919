#pragma once

#include "core/Instant.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <vector>

// The evidence of one run of the runtime checks, as "runtime.json".
namespace RuntimeReport {

struct Result {
    QString name;   // the check's id
    QString status; // "passed", "failed", "blocked" or "not-tested"
    QString scope;  // what kind of evidence the row rests on

    bool operator==(const Result&) const = default;
};

struct Report {
    Instant date = 0;
    qint64 process = 0;
    bool bundled = false; // running from an installed tree
    int displayCount = 0;
    std::vector<Result> results;
};

// Pretty-printed with sorted keys and an ISO-8601 date (whole seconds, UTC).
std::expected<QByteArray, QString> encode(const Report& report);

// "Runtime checks: <passed> passed, <failed> failed. Report: <folder>"
QString summary(const std::vector<Result>& results, const QString& folder);

} // namespace RuntimeReport
