/*
 * Keeps the record of one acceptance run: its identity, its start, two flags and a result per
 * check. start opens a fresh run, appeared unlocks it, and only then does observe accept outcomes,
 * some of them only after another check has passed. toJson and fromJson carry the record out and
 * back in; reading validates the shape of the record but does not replay the order that observe
 * demands.
 */
#include "core/acceptance/AcceptanceRun.h"

#include "core/FiniteClamp.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace {

// The results follow the order of allAcceptanceChecks, and toJson writes them in that same order.
std::vector<AcceptanceResult> pendingResults() {
    std::vector<AcceptanceResult> results;
    for (const auto check : allAcceptanceChecks)
        results.push_back(AcceptanceResult{.check = check});
    return results;
}

QString uuidText(const QUuid& id) {
    // Qt gives lower-case digits; the record carries upper-case ones, and fromJson takes either.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// ISO-8601 in UTC with whole seconds, as the report has always carried it. The instant is
// bounded before it becomes an integer: an out-of-range double cannot be converted.
QString isoText(Instant instant) {
    constexpr double limit = 1e13; // some 300,000 years either side of 1970
    // A NaN or infinite instant becomes 0, which prints as the start of 1970. At the limit the
    // milliseconds reach 1e16, well inside a qint64.
    const double seconds = finiteClamp(instant, -limit, limit, 0);
    // Rounding down, not toward zero, keeps instants before 1970 in the right second: -0.5 becomes
    // -1 and prints as 23:59:59 on 31 December 1969.
    const auto milliseconds = static_cast<qint64>(std::floor(seconds) * 1000);
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toString(Qt::ISODate);
}

// The code is 1 for each kind of bad record; only the detail in the message tells them apart.
DozelError invalidRecord(const QString& detail) {
    return DozelError{QStringLiteral("Dozel.AcceptanceRun"), 1,
                      QStringLiteral("The acceptance record is not valid: %1").arg(detail)};
}

} // namespace

AcceptanceRun::AcceptanceRun()
    : id_(QUuid::createUuid())
    , results_(pendingResults()) {}

// Replacing the whole object gives the run a new id, pending results and cleared flags. The start
// must be set after that, or the replacement would wipe it.
void AcceptanceRun::start(Instant at) {
    *this = AcceptanceRun();
    startedAt_ = at;
}

void AcceptanceRun::appeared() {
    if (startedAt_)
        catAppeared_ = true;
}

// Counts only between the cat's appearance and a verdict on typing. Once set, the flag makes
// observe ignore typingFocus, so that check stays pending until start is called again.
void AcceptanceRun::interruptTyping() {
    if (catAppeared_ && status(AcceptanceCheck::typingFocus) == AcceptanceStatus::pending)
        typingInterrupted_ = true;
}

// Records an outcome, or silently ignores one that comes too early. A passed check may still be
// overwritten, by a failure or by newer evidence, whereas a failed one is final for the run.
void AcceptanceRun::observe(AcceptanceCheck check, bool passed, const QString& evidence) {
    if (!startedAt_ || !catAppeared_)
        return;
    switch (check) {
    case AcceptanceCheck::audiblePurr:
        // Whether the purr was heard means nothing before stroking has triggered it, so a "no" is
        // refused here as well as a "yes".
        if (status(AcceptanceCheck::petting) != AcceptanceStatus::passed)
            return;
        break;
    case AcceptanceCheck::silentPurr:
        if (status(AcceptanceCheck::mutedPetting) != AcceptanceStatus::passed)
            return;
        break;
    case AcceptanceCheck::typingFocus:
        // An interrupted typing test proves nothing either way, so neither a pass nor a failure is
        // taken.
        if (typingInterrupted_)
            return;
        break;
    default:
        break;
    }
    const auto result = std::ranges::find(results_, check, &AcceptanceResult::check);
    // A failed check keeps its first evidence until the next run.
    if (result == results_.end() || result->status == AcceptanceStatus::failed)
        return;
    result->status = passed ? AcceptanceStatus::passed : AcceptanceStatus::failed;
    result->evidence = evidence;
}

// The pointer leads into results_, so it must not be kept across start, which replaces the list.
// Should a loaded record name a check twice, the first entry counts.
const AcceptanceResult* AcceptanceRun::firstResult(AcceptanceCheck check) const {
    const auto result = std::ranges::find(results_, check, &AcceptanceResult::check);
    return result == results_.end() ? nullptr : &*result;
}

AcceptanceStatus AcceptanceRun::status(AcceptanceCheck check) const {
    const AcceptanceResult* result = firstResult(check);
    // A check without an entry, possible in a loaded record, reads as pending.
    return result ? result->status : AcceptanceStatus::pending;
}

// One pending or failed entry is enough to keep the run incomplete.
bool AcceptanceRun::complete() const {
    return std::ranges::all_of(results_, [](const AcceptanceResult& result) {
        return result.status == AcceptanceStatus::passed;
    });
}

// Either answer about the audible purr will do, a failed one included; only a pending one holds
// muting back.
bool AcceptanceRun::canMute() const {
    return status(AcceptanceCheck::audiblePurr) != AcceptanceStatus::pending;
}

// Fixed statements about what a run cannot show, the same whatever its results.
QStringList AcceptanceRun::limitations() {
    return {
        QStringLiteral("Focus probe is a window in this application, not another app."),
        QStringLiteral("Audio confirmations are user-reported, not sensor measurements."),
        QStringLiteral("Cat click records its action, not a measurement of visible animation or "
                       "motion timing."),
        QStringLiteral("Desktop-entry launch, fullscreen, multiple displays and the Orca screen "
                       "reader are not tested."),
    };
}

QJsonObject AcceptanceRun::toJson() const {
    QJsonArray results;
    for (const auto& result : results_) {
        results.append(QJsonObject{{QStringLiteral("check"), toRaw(result.check)},
                                   {QStringLiteral("status"), toRaw(result.status)},
                                   {QStringLiteral("evidence"), result.evidence}});
    }
    QJsonObject json{{QStringLiteral("id"), uuidText(id_)},
                     {QStringLiteral("catAppeared"), catAppeared_},
                     {QStringLiteral("typingInterrupted"), typingInterrupted_},
                     {QStringLiteral("results"), results}};
    // A run that has not started has no "startedAt" key at all, which fromJson reads back as no
    // start.
    if (startedAt_)
        json.insert(QStringLiteral("startedAt"), isoText(*startedAt_));
    return json;
}

// Fills a fresh run field by field and returns at the first invalid one, so a caller gets a whole
// record or an error.
std::expected<AcceptanceRun, DozelError> AcceptanceRun::fromJson(const QJsonObject& json) {
    AcceptanceRun run;

    const QJsonValue id = json.value(QStringLiteral("id"));
    // Text that cannot be parsed gives a null UUID, whose text then differs from the input and
    // fails the comparison below.
    const QUuid parsedId = QUuid::fromString(id.toString());
    // Only the plain 36-character form, in either case.
    if (!id.isString() || id.toString().size() != 36 ||
        parsedId.toString(QUuid::WithoutBraces) != id.toString().toLower())
        return std::unexpected(invalidRecord(QStringLiteral("\"id\" is not a UUID")));
    run.id_ = parsedId;

    const QJsonValue startedAt = json.value(QStringLiteral("startedAt"));
    if (!startedAt.isUndefined() && !startedAt.isNull()) {
        const QDateTime date = QDateTime::fromString(startedAt.toString(), Qt::ISODate);
        if (!startedAt.isString() || !date.isValid())
            return std::unexpected(invalidRecord(QStringLiteral("\"startedAt\" is not a date")));
        // Milliseconds back to seconds. Since isoText drops fractions, a start at 12.7 returns as
        // 12.
        run.startedAt_ = static_cast<double>(date.toMSecsSinceEpoch()) / 1000;
    }

    // Each key is paired with the field it fills. Both flags are required: a missing key is not a
    // boolean and is refused.
    for (const auto& [key, flag] :
         {std::pair{QStringLiteral("catAppeared"), &run.catAppeared_},
          std::pair{QStringLiteral("typingInterrupted"), &run.typingInterrupted_}}) {
        const QJsonValue value = json.value(key);
        if (!value.isBool())
            return std::unexpected(
                invalidRecord(QStringLiteral("\"%1\" is not true or false").arg(key)));
        *flag = value.toBool();
    }

    const QJsonValue results = json.value(QStringLiteral("results"));
    if (!results.isArray())
        return std::unexpected(invalidRecord(QStringLiteral("\"results\" is not a list")));
    // The constructor has already filled in pending results; left in place, they would be found
    // before the loaded ones.
    run.results_.clear();
    for (const QJsonValue& entry : results.toArray()) {
        const QJsonObject object = entry.toObject();
        // An entry that is not an object yields empty text here, which matches no check, so the
        // test below refuses it.
        const auto check = acceptanceCheckFromRaw(object.value(QStringLiteral("check")).toString());
        const auto status =
            acceptanceStatusFromRaw(object.value(QStringLiteral("status")).toString());
        const QJsonValue evidence = object.value(QStringLiteral("evidence"));
        if (!entry.isObject() || !check || !status || !evidence.isString())
            return std::unexpected(invalidRecord(QStringLiteral("a result is not valid")));
        run.results_.push_back({*check, *status, evidence.toString()});
    }
    return run;
}
