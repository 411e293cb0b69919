/*
 * Reads and writes the manifest record, checking presence and kind of value but not whether the
 * values make sense together. Bytes are parsed to an object first, then each key goes through a
 * required or optional wrapper around a reader for its kind, and the first error in field order is
 * the one reported. Writing goes the other way: toJsonObject decides which keys exist, and toJson
 * only puts them in order. A new field therefore has to be added to the reading, to toJsonObject
 * and to the key list in toJson.
 */
#include "assets/pack/AnimationManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Returns the unexpected itself rather than an expected, so that readers with different value
// types can all return it directly.
std::unexpected<JsonError> wrongKind(const QString& key, const char* kind) {
    return std::unexpected(
        JsonError{QStringLiteral("The value of \"%1\" must be %2.").arg(key, QLatin1String(kind))});
}

std::unexpected<JsonError> missing(const QString& key) {
    return std::unexpected(JsonError{QStringLiteral("The key \"%1\" is missing.").arg(key)});
}

// The readers of one value each: the value's kind is checked, the key only names it in errors.

std::expected<QString, JsonError> string(const QJsonValue& value, const QString& key) {
    if (!value.isString())
        return wrongKind(key, "a string");
    return value.toString();
}

// Stricter than `number` below: 12 passes both, while 12.5 passes only that one.
std::expected<qint64, JsonError> integer(const QJsonValue& value, const QString& key) {
    auto number = jsonInteger(value);
    if (!number)
        return wrongKind(key, "a whole number");
    return *number;
}

std::expected<double, JsonError> number(const QJsonValue& value, const QString& key) {
    if (!value.isDouble())
        return wrongKind(key, "a number");
    return value.toDouble();
}

// One wrong entry refuses the whole table. Empty lists are accepted, and repeated frame names are
// kept in their order, since a clip may play a frame more than once.
std::expected<QMap<QString, QStringList>, JsonError> clipTable(const QJsonValue& value,
                                                               const QString& key) {
    if (!value.isObject())
        return wrongKind(key, "an object of lists of strings");
    QMap<QString, QStringList> clips;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it->isArray())
            return wrongKind(key, "an object of lists of strings");
        QStringList frames;
        for (const QJsonValue& frame : it->toArray()) {
            if (!frame.isString())
                return wrongKind(key, "an object of lists of strings");
            frames.append(frame.toString());
        }
        clips.insert(it.key(), frames);
    }
    return clips;
}

std::expected<QMap<QString, QString>, JsonError> nameTable(const QJsonValue& value,
                                                           const QString& key) {
    if (!value.isObject())
        return wrongKind(key, "an object of strings");
    QMap<QString, QString> names;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it->isString())
            return wrongKind(key, "an object of strings");
        names.insert(it.key(), it->toString());
    }
    return names;
}

// A required key must be present and not null.
template <typename Read>
auto requiredField(const QJsonObject& object, const QString& key, Read read)
    -> decltype(read(QJsonValue(), key)) {
    // An absent key reads as Undefined, which is distinct from an explicit null; both get the
    // missing message instead of the one about a wrong kind.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return missing(key);
    return read(value, key);
}

// An optional key may be absent or null; either way the field stays empty.
template <typename Read>
auto optionalField(const QJsonObject& object, const QString& key, Read read)
    -> std::expected<std::optional<typename decltype(read(QJsonValue(), key))::value_type>,
                     JsonError> {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // A value that is present must still be of the right kind: an optional key with a bad value is
    // an error, not an absent field.
    auto parsed = read(value, key);
    if (!parsed)
        return std::unexpected(parsed.error());
    return *parsed;
}

} // namespace

std::optional<qint64> jsonInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // The parser keeps integers exactly; toInteger refuses fractions and values out of range,
    // which two different defaults tell apart from a genuine 0 or 1.
    const qint64 number = value.toInteger(0);
    // For 1.5 the calls give 0 and then 1, so it is refused. For a real 0 both give 0, and a real
    // 1 never reaches the second call.
    if (number == 0 && value.toInteger(1) != 0)
        return std::nullopt;
    return number;
}

std::expected<QJsonObject, JsonError> parseJsonObject(const QByteArray& document) {
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(
            JsonError{QStringLiteral("The data isn't valid JSON (%1 at byte %2).")
                          .arg(error.errorString())
                          .arg(error.offset)});
    // An array at the top level is valid JSON and passes the parser, so it has to be refused
    // separately.
    if (!parsed.isObject())
        return std::unexpected(JsonError{QStringLiteral("The data isn't a JSON object.")});
    return parsed.object();
}

std::expected<AnimationManifest, JsonError> AnimationManifest::fromJson(const QJsonObject& object) {
    // Every field in turn; the first missing key or value of the wrong kind is the answer.
    AnimationManifest manifest;
    // Shared by the `take` calls below. Once it is set, later results are dropped, so the order of
    // those calls decides which error the caller sees.
    std::optional<JsonError> error;
    auto take = [&error](auto&& result, auto& field) {
        if (error)
            return;
        // This tests whether the reading succeeded, not whether a value was there: an absent
        // optional key is a success that stores an empty optional.
        if (result)
            field = std::move(*result);
        else
            error = result.error();
    };
    take(requiredField(object, "version", integer), manifest.version);
    take(requiredField(object, "name", string), manifest.name);
    take(requiredField(object, "author", string), manifest.author);
    take(requiredField(object, "rights", string), manifest.rights);
    take(requiredField(object, "fps", number), manifest.fps);
    take(requiredField(object, "clips", clipTable), manifest.clips);
    take(optionalField(object, "id", string), manifest.id);
    take(optionalField(object, "contentVersion", integer), manifest.contentVersion);
    take(optionalField(object, "minAppVersion", string), manifest.minAppVersion);
    take(optionalField(object, "names", nameTable), manifest.names);
    if (error)
        return std::unexpected(*error);
    return manifest;
}

std::expected<AnimationManifest, JsonError>
AnimationManifest::fromJson(const QByteArray& document) {
    auto object = parseJsonObject(document);
    if (!object)
        return std::unexpected(object.error());
    return fromJson(*object);
}

// The keys written here must match those `fromJson` asks for, or a record would not survive a
// round trip.
QJsonObject AnimationManifest::toJsonObject() const {
    QJsonObject object;
    object.insert("version", version);
    object.insert("name", name);
    object.insert("author", author);
    object.insert("rights", rights);
    object.insert("fps", fps);
    QJsonObject clipObject;
    for (auto it = clips.begin(); it != clips.end(); ++it)
        clipObject.insert(it.key(), QJsonArray::fromStringList(it.value()));
    object.insert("clips", clipObject);
    if (id)
        object.insert("id", *id);
    if (contentVersion)
        object.insert("contentVersion", *contentVersion);
    if (minAppVersion)
        object.insert("minAppVersion", *minAppVersion);
    // A table that is present but empty is still written, as an empty object, so it reads back as
    // present and the records compare equal.
    if (names) {
        QJsonObject nameObject;
        for (auto it = names->begin(); it != names->end(); ++it)
            nameObject.insert(it.key(), it.value());
        object.insert("names", nameObject);
    }
    return object;
}

QByteArray AnimationManifest::toJson() const {
    // QJsonObject sorts its keys; the file lists them in the record's own order instead.
    auto compact = [](const QJsonValue& value) {
        // A QJsonDocument holds only an array or an object, so a single value is wrapped in an
        // array and the brackets are cut off again: 12 becomes "[12]", and the 2 bytes from
        // position 1 are "12". Strings get their quotes and escapes this way too.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    };
    const QJsonObject object = toJsonObject();
    QByteArray json = "{";
    // A key that toJsonObject writes but this list lacks would silently be left out of the
    // document.
    for (const char* key : {"version", "name", "author", "rights", "fps", "clips", "id",
                            "contentVersion", "minAppVersion", "names"}) {
        if (!object.contains(QLatin1String(key)))
            continue;
        // A size of 1 means only the opening brace is there, so no comma goes before the first
        // pair.
        if (json.size() > 1)
            json += ',';
        json += compact(QLatin1String(key)) + ':' + compact(object.value(QLatin1String(key)));
    }
    return json + '}';
}
