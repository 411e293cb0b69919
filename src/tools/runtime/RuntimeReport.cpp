/*
 * Turns the rows and run details into the JSON document and into a one-line summary, without
 * touching files itself.
 */
#include "tools/runtime/RuntimeReport.h"

#include "cli/PrettyJson.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace RuntimeReport {

namespace {

// Rounds down, so 1000.9 gives second 1000 and -0.5 gives -1. An infinite or NaN instant becomes
// 1970-01-01T00:00:00Z, since converting it to an integer would be undefined.
QString isoDate(Instant instant) {
    const double seconds = std::isfinite(instant) ? std::floor(instant) : 0;
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toString(Qt::ISODate);
}

} // namespace

std::expected<QByteArray, QString> encode(const Report& report) {
    QJsonArray results;
    for (const Result& result : report.results)
        results.append(QJsonObject{{QStringLiteral("name"), result.name},
                                   {QStringLiteral("scope"), result.scope},
                                   {QStringLiteral("status"), result.status}});
    // The process id is stored as a double, the form JSON numbers take in Qt.
    const QJsonObject document{
        {QStringLiteral("bundled"), report.bundled},
        {QStringLiteral("date"), isoDate(report.date)},
        {QStringLiteral("displayCount"), report.displayCount},
        {QStringLiteral("process"), double(report.process)},
        {QStringLiteral("results"), results},
    };
    return PrettyJson::write(document);
}

QString summary(const std::vector<Result>& results, const QString& folder) {
    // Matches the status word exactly. Blocked and not-tested rows appear in neither number, so
    // the two need not add up to the rows in the report.
    const auto count = [&](const char* status) {
        return std::count_if(results.begin(), results.end(), [&](const Result& result) {
            return result.status == QLatin1String(status);
        });
    };
    return QStringLiteral("Runtime checks: %1 passed, %2 failed. Report: %3")
        .arg(count("passed"))
        .arg(count("failed"))
        .arg(folder);
}

} // namespace RuntimeReport
