/*
 * Writes the settings by joining JSON text piece by piece and reads them back with Qt's JSON
 * parser. Joining keeps the members in field order, whereas a QJsonObject would sort them by key.
 */
#include "core/session/SessionSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>

namespace {

// Shortest round-trip text of a double, independent of the C locale. JSON has no non-finite
// numbers; callers store clamped settings, so a non-finite value here is written as 0.
QByteArray jsonNumber(double value) {
    if (!std::isfinite(value))
        value = 0;
    // The shortest form of a double takes at most 24 characters, such as -2.2250738585072014e-308,
    // so 32 are enough.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the length comes from the end pointer.
    return QByteArray(buffer, int(result.ptr - buffer));
}

QByteArray jsonBool(bool value) {
    return value ? "true" : "false";
}

} // namespace

QByteArray SessionSettings::toJson() const {
    return "{\"workSeconds\":" + jsonNumber(workSeconds) +
           ",\"breakSeconds\":" + jsonNumber(breakSeconds) +
           ",\"autoRestart\":" + jsonBool(autoRestart) +
           ",\"completeBreak\":" + jsonBool(completeBreak) +
           ",\"soundEnabled\":" + jsonBool(soundEnabled) + "}";
}

std::optional<SessionSettings> SessionSettings::fromJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue work = object.value(QLatin1String("workSeconds"));
    const QJsonValue rest = object.value(QLatin1String("breakSeconds"));
    const QJsonValue autoRestart = object.value(QLatin1String("autoRestart"));
    const QJsonValue completeBreak = object.value(QLatin1String("completeBreak"));
    const QJsonValue sound = object.value(QLatin1String("soundEnabled"));
    // A missing member arrives as an undefined value and fails its type test just as a wrong type
    // does; a quoted "1500" is a string and fails too.
    if (!work.isDouble() || !rest.isDouble() || !autoRestart.isBool() || !completeBreak.isBool() ||
        !sound.isBool())
        return std::nullopt;
    // The values are matched to the fields by position, so this order must follow the declaration
    // in the struct.
    return SessionSettings{work.toDouble(), rest.toDouble(), autoRestart.toBool(),
                           completeBreak.toBool(), sound.toBool()};
}
