/*
 * Gathers a run and its context into one JSON object and returns it as bytes, keeping no state and
 * touching no file, so storing them is the caller's part.
 */
#include "tools/acceptance/AcceptanceReport.h"

#include "cli/PrettyJson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace AcceptanceReport {

std::expected<QByteArray, QString> encode(const AcceptanceRun& run, int displayCount,
                                          const QDateTime& recordedAt) {
    QJsonObject report;
    report.insert(QStringLiteral("mode"), QLatin1String(mode));
    // Without the conversion a local time would be written with no offset; 14:00 at +02:00 becomes
    // "12:00:00Z", with milliseconds dropped.
    report.insert(QStringLiteral("recordedAt"), recordedAt.toUTC().toString(Qt::ISODate));
    report.insert(QStringLiteral("completeInScope"), run.complete());
    report.insert(QStringLiteral("displayCount"), displayCount);
    report.insert(QStringLiteral("run"), run.toJson());
    report.insert(QStringLiteral("limitations"),
                  QJsonArray::fromStringList(AcceptanceRun::limitations()));
    // The writer's error text reaches the caller unchanged.
    return PrettyJson::write(report);
}

} // namespace AcceptanceReport
