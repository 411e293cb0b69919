/*
 * Writes an AnimalSelection as JSON text and reads it back. Writing assembles the object by hand,
 * so that large byte fields go straight into the output while small values take Qt's own
 * formatting. Reading parses the whole document and passes one Reader over the fields; the Reader
 * remembers the first failure and skips the keys after it, so the result is checked once at the
 * end. A new field has to be added to both directions under the same key.
 */
#include "assets/selection/AnimalSelection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// One JSON value in its compact text form (escaping and number format as Qt writes them).
QByteArray jsonText(const QJsonValue& value) {
    // A JSON document holds an array or an object, not a bare value, so the value is wrapped in an
    // array and the brackets are cut off again: [0.8] becomes 0.8.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

JsonError wrongKind(const char* key, const char* kind) {
    return JsonError{QStringLiteral("The selection's \"%1\" must be %2.")
                         .arg(QLatin1String(key), QLatin1String(kind))};
}

// Reading one key: absent and null leave the field as it is.
class Reader {
public:
    // Only a reference is kept, so the object must outlive the reader.
    explicit Reader(const QJsonObject& object)
        : object(object) {}

    bool ok() const { return !failure; }
    // Valid only when ok() is false; otherwise there is no error to refer to.
    const JsonError& error() const { return *failure; }

    void string(const char* key, std::optional<QString>& field) {
        const QJsonValue value = present(key);
        if (value.isString()) {
            field = value.toString();
        } else if (!value.isUndefined()) {
            fail(key, "a string");
        }
    }

    void bytes(const char* key, std::optional<QByteArray>& field) {
        const QJsonValue value = present(key);
        if (value.isUndefined()) {
            return;
        }
        // Strict: a damaged string must not turn into different bytes.
        auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        // toString() does not fail on a number or an object but returns an empty string, which
        // decodes without error. The isString() test is what refuses such values.
        if (value.isString() && decoded) {
            field = std::move(*decoded);
        } else {
            fail(key, "a Base64 string");
        }
    }

    void boolean(const char* key, bool& field) {
        const QJsonValue value = present(key);
        if (value.isBool()) {
            field = value.toBool();
        } else if (!value.isUndefined()) {
            fail(key, "true or false");
        }
    }

    // Any JSON number is accepted, whatever its size; AnimalStore brings the scale into its range
    // after reading.
    void number(const char* key, double& field) {
        const QJsonValue value = present(key);
        if (value.isDouble()) {
            field = value.toDouble();
        } else if (!value.isUndefined()) {
            fail(key, "a number");
        }
    }

    void effect(const char* key, PhotoEffect& field) {
        const QJsonValue value = present(key);
        if (value.isUndefined()) {
            return;
        }
        // As with bytes, the kind is tested as well as the content, and an unknown name is refused
        // rather than replaced by the default effect.
        if (const auto effect = photoEffectFromRaw(value.toString()); value.isString() && effect) {
            field = *effect;
        } else {
            fail(key, "\"still\", \"breathe\", \"float\" or \"roam\"");
        }
    }

    void archive(const char* key, std::optional<AnimationArchive>& field) {
        const QJsonValue value = present(key);
        if (value.isUndefined()) {
            return;
        }
        if (!value.isObject()) {
            return fail(key, "an object");
        }
        auto archive = AnimationArchive::fromJson(value.toObject());
        if (archive) {
            field = std::move(*archive);
        } else {
            // The archive's own error is kept, since it can say more than that the key has the
            // wrong kind.
            failure = archive.error();
        }
    }

private:
    // The key's value, or undefined when it is absent or null (or an earlier key failed).
    QJsonValue present(const char* key) const {
        const QJsonValue value = object.value(QLatin1String(key));
        // Returning undefined after a failure makes every later read do nothing, so the first
        // error is the one reported. With both "png" and "scale" wrong, the message names "png",
        // which is read first.
        return failure || value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
    }

    void fail(const char* key, const char* kind) { failure = wrongKind(key, kind); }

    const QJsonObject& object;
    std::optional<JsonError> failure;
};

} // namespace

QByteArray AnimalSelection::toJson() const {
    QByteArray json = "{";
    auto memberText = [&](const char* key, const QByteArray& text) {
        // More than the opening brace means a member is already there, so a comma is due. This
        // keeps the separators right whichever optional members are left out. The key is written
        // without escaping and must be plain text.
        if (json.size() > 1) {
            json += ',';
        }
        json += '"' + QByteArray(key) + "\":" + text;
    };
    auto member = [&](const char* key, const QJsonValue& value) {
        memberText(key, jsonText(value));
    };
    // Base64 needs no escaping; written directly, tens of megabytes of photo and pack bytes
    // never pass through a UTF-16 copy.
    auto bytesMember = [&](const char* key, const QByteArray& bytes) {
        memberText(key, '"' + bytes.toBase64() + '"');
    };
    if (png) {
        bytesMember("png", *png);
    }
    member("scale", scale);
    if (cutoutPNG) {
        bytesMember("cutoutPNG", *cutoutPNG);
    }
    member("useCutout", useCutout);
    member("effect", toRaw(effect));
    member("rainbowOutline", rainbowOutline);
    if (animation) {
        member("animation", animation->toJsonObject());
    }
    member("useAnimation", useAnimation);
    if (builtinCatID) {
        member("builtinCatID", *builtinCatID);
    }
    if (installedCatID) {
        member("installedCatID", *installedCatID);
    }
    return json + '}';
}

std::expected<AnimalSelection, JsonError> AnimalSelection::fromJson(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return std::unexpected(JsonError{parseError.errorString()});
    }
    if (!document.isObject()) {
        return std::unexpected(JsonError{QStringLiteral("The selection must be a JSON object.")});
    }
    // Held in a local variable because the reader refers to it during all the reads below.
    const QJsonObject object = document.object();
    AnimalSelection selection;
    Reader reader(object);
    reader.bytes("png", selection.png);
    reader.number("scale", selection.scale);
    reader.bytes("cutoutPNG", selection.cutoutPNG);
    reader.boolean("useCutout", selection.useCutout);
    reader.effect("effect", selection.effect);
    reader.boolean("rainbowOutline", selection.rainbowOutline);
    reader.archive("animation", selection.animation);
    reader.boolean("useAnimation", selection.useAnimation);
    reader.string("builtinCatID", selection.builtinCatID);
    reader.string("installedCatID", selection.installedCatID);
    // Earlier keys may already have filled some fields; on failure that partial selection is
    // dropped and only the error leaves.
    if (!reader.ok()) {
        return std::unexpected(reader.error());
    }
    return selection;
}
