#include "tools/acceptance/AcceptanceReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace AcceptanceReport {

QByteArray encode(const AcceptanceRun& run, int displayCount, const QDateTime& recordedAt) {
    // QJsonObject keeps its keys sorted, which is the order the report promises.
    QJsonObject report;
    report.insert(QStringLiteral("mode"), QLatin1String(mode));
    report.insert(QStringLiteral("recordedAt"), recordedAt.toUTC().toString(Qt::ISODate));
    report.insert(QStringLiteral("completeInScope"), run.complete());
    report.insert(QStringLiteral("displayCount"), displayCount);
    report.insert(QStringLiteral("run"), run.toJson());
    report.insert(QStringLiteral("limitations"),
                  QJsonArray::fromStringList(AcceptanceRun::limitations()));
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

} // namespace AcceptanceReport
