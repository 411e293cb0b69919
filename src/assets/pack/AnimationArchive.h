#pragma once

#include "assets/io/JsonError.h"
#include "assets/pack/AnimationManifest.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <expected>

// A pack as one value: its manifest and the bytes of every frame file, keyed by the name the
// clips use. This is the form a pack is persisted in; in JSON the bytes are Base64 strings.
struct AnimationArchive {
    AnimationManifest manifest;
    QMap<QString, QByteArray> frames;

    bool operator==(const AnimationArchive&) const = default;

    static std::expected<AnimationArchive, JsonError> fromJson(const QJsonObject& object);
    QJsonObject toJsonObject() const;
};
