#pragma once

#include "assets/io/JsonError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

// The content of a pack's "animation.json". Clip names map to frame file names in playing
// order; a name may repeat within a clip and across clips. The optional fields belong to cats
// from the online catalog.
struct AnimationManifest {
    qint64 version = 1;
    QString name;
    QString author;
    QString rights;
    double fps = 12;
    QMap<QString, QStringList> clips;
    std::optional<QString> id;
    std::optional<qint64> contentVersion;
    std::optional<QString> minAppVersion;
    std::optional<QMap<QString, QString>> names;

    bool operator==(const AnimationManifest&) const = default;

    // Reads the record from its JSON object: the six required keys with values of the right
    // kind, the optional ones absent, null or of the right kind; unknown keys are ignored.
    static std::expected<AnimationManifest, JsonError> fromJson(const QJsonObject& object);
    static std::expected<AnimationManifest, JsonError> fromJson(const QByteArray& document);

    // An absent optional field writes no key. The document lists the keys in field order.
    QJsonObject toJsonObject() const;
    QByteArray toJson() const;
};

// Shared by the records that read JSON: the value when it is a whole number that fits a signed
// 64-bit integer.
std::optional<qint64> jsonInteger(const QJsonValue& value);

// Parses a whole document that must be one JSON object.
std::expected<QJsonObject, JsonError> parseJsonObject(const QByteArray& document);
