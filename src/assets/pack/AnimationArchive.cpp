/*
 * Converts a whole pack between its value form and one JSON object. Only the shape is checked when
 * reading; whether the frames match the clips is left to AnimationPack::decode.
 */
#include "assets/pack/AnimationArchive.h"

std::expected<AnimationArchive, JsonError> AnimationArchive::fromJson(const QJsonObject& object) {
    const QJsonValue manifestValue = object.value("manifest");
    const QJsonValue framesValue = object.value("frames");
    if (!manifestValue.isObject())
        return std::unexpected(JsonError{"The archive's \"manifest\" must be an object."});
    if (!framesValue.isObject())
        return std::unexpected(JsonError{"The archive's \"frames\" must be an object."});

    auto manifest = AnimationManifest::fromJson(manifestValue.toObject());
    if (!manifest)
        return std::unexpected(manifest.error());

    AnimationArchive archive{*manifest, {}};
    const QJsonObject frames = framesValue.toObject();
    for (auto it = frames.begin(); it != frames.end(); ++it) {
        // Strict Base64: a damaged string must not turn into different bytes.
        auto decoded = QByteArray::fromBase64Encoding(it->toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        // A value that isn't a string reads as an empty string, which decodes without error to no
        // bytes, so the kind has to be checked too. Characters outside Latin-1 become "?", which
        // strict decoding refuses.
        if (!it->isString() || !decoded)
            return std::unexpected(JsonError{
                QStringLiteral("The frame \"%1\" must be a Base64 string.").arg(it.key())});
        archive.frames.insert(it.key(), *decoded);
    }
    return archive;
}

QJsonObject AnimationArchive::toJsonObject() const {
    QJsonObject frameObject;
    // QMap iterates in key order, and an empty frame becomes an empty string, which reads back as
    // empty bytes.
    for (auto it = frames.begin(); it != frames.end(); ++it)
        frameObject.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    return QJsonObject{{"manifest", manifest.toJsonObject()}, {"frames", frameObject}};
}
