/*
 * Turns the bytes of a catalog document into the list of cats that this app version can offer.
 * decode() bounds the size, has read() parse the structure, then checks the format version and
 * filters the entries one by one. Two kinds of fault are kept apart: a structural one anywhere
 * refuses the whole document, while a well-formed entry with unusable values is dropped and the
 * others stay. read() and readEntry() both take their members through ObjectReader, which puts the
 * place of a fault into its message.
 */
#include "assets/catalog/CatCatalogCoding.h"

#include "assets/catalog/CatCatalogID.h"
#include "assets/catalog/SemanticVersion.h"
#include "assets/pack/AnimationManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

namespace {

// Structural failures refuse the whole document, as the JSON reader's own errors.
JsonError shapeError(const QString& where, const QString& problem) {
    // Both texts go in through one arg() call, so a "%1" or "%2" that came from the document's own
    // keys stays literal instead of being substituted again.
    return {QStringLiteral("The catalog document is malformed: %1 %2.").arg(where, problem)};
}

// Reads the members of one JSON object, refusing a required member that is missing, null or of
// the wrong type, and treating an optional member that is absent or null as absent.
class ObjectReader {
public:
    ObjectReader(const QJsonObject& object, QString where)
        : m_object(object)
        , m_where(std::move(where)) {}

    std::expected<qint64, JsonError> integer(const QString& key) const {
        // Two layers come back: the outer one carries a type error, the inner one is empty when
        // the member is absent or null. Only this required form turns that absence into an error.
        auto value = optionalInteger(key);
        if (!value)
            return std::unexpected(value.error());
        if (!*value)
            return std::unexpected(missing(key));
        return **value;
    }

    std::expected<std::optional<qint64>, JsonError> optionalInteger(const QString& key) const {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::optional<qint64>{};
        const auto number = jsonInteger(value);
        if (!number)
            return std::unexpected(wrongType(key, QStringLiteral("an integer")));
        return number;
    }

    std::expected<QString, JsonError> string(const QString& key) const {
        auto value = optionalString(key);
        if (!value)
            return std::unexpected(value.error());
        if (!*value)
            return std::unexpected(missing(key));
        return **value;
    }

    std::expected<std::optional<QString>, JsonError> optionalString(const QString& key) const {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::optional<QString>{};
        if (!value.isString())
            return std::unexpected(wrongType(key, QStringLiteral("a string")));
        return std::optional<QString>{value.toString()};
    }

    std::expected<std::optional<CatNames>, JsonError> optionalNames(const QString& key) const {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::optional<CatNames>{};
        if (!value.isObject())
            return std::unexpected(wrongType(key, QStringLiteral("an object")));
        CatNames names;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // One value that is not a string refuses the whole document, not just that name. If
            // "names" holds "en": 5 in the first cat, the message says that cat 0 needs “names.en”
            // to be a string.
            if (!it.value().isString())
                return std::unexpected(
                    wrongType(key + u'.' + it.key(), QStringLiteral("a string")));
            names.insert(it.key(), it.value().toString());
        }
        return std::optional<CatNames>{std::move(names)};
    }

    // Checks only that the member is a list. Its elements may still be of any type, so the caller
    // has to check each one, as readEntry() does.
    std::expected<QJsonArray, JsonError> array(const QString& key) const {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::unexpected(missing(key));
        if (!value.isArray())
            return std::unexpected(wrongType(key, QStringLiteral("a list")));
        return value.toArray();
    }

private:
    JsonError missing(const QString& key) const {
        return shapeError(m_where, QStringLiteral("has no “%1”").arg(key));
    }
    JsonError wrongType(const QString& key, const QString& type) const {
        return shapeError(m_where, QStringLiteral("needs “%1” to be %2").arg(key, type));
    }

    // Held by value because callers pass temporaries such as value.toObject(); a reference would
    // dangle once the constructor's statement ends.
    QJsonObject m_object;
    QString m_where;
};

std::expected<CatCatalogEntry, JsonError> readEntry(const QJsonValue& value, qsizetype index) {
    // The index counts from 0, so the first cat in the document is reported as "cat 0".
    const QString where = QStringLiteral("cat %1").arg(index);
    if (!value.isObject())
        return std::unexpected(shapeError(where, QStringLiteral("is not an object")));
    const ObjectReader reader(value.toObject(), where);
    CatCatalogEntry entry;
    // Each member in the order of the record; the first structural fault refuses the document.
    auto assign = [](auto& field, auto&& read) -> std::optional<JsonError> {
        if (!read)
            return read.error();
        // The field may be a plain value or an optional. On an error it keeps its default, which
        // does no harm because the half-filled entry is then discarded.
        field = std::move(*read);
        return std::nullopt;
    };
    // A braced list is evaluated from left to right, and every read has run before the loop
    // starts. With faults in both "version" and "sha256", the loop therefore reports "version",
    // the earlier one.
    for (auto error :
         {assign(entry.id, reader.string(QStringLiteral("id"))),
          assign(entry.version, reader.integer(QStringLiteral("version"))),
          assign(entry.minAppVersion, reader.optionalString(QStringLiteral("minAppVersion"))),
          assign(entry.names, reader.optionalNames(QStringLiteral("names"))),
          assign(entry.zipURL, reader.string(QStringLiteral("zipURL"))),
          assign(entry.sha256, reader.string(QStringLiteral("sha256"))),
          assign(entry.bytes, reader.optionalInteger(QStringLiteral("bytes"))),
          assign(entry.author, reader.optionalString(QStringLiteral("author"))),
          assign(entry.rights, reader.optionalString(QStringLiteral("rights")))}) {
        if (error)
            return std::unexpected(*error);
    }
    return entry;
}

// Applies the same test as CatCatalogClient::download(), so an offered entry is not refused there
// for its URL's form or scheme.
bool isHttpsURL(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
}

} // namespace

namespace CatCatalogCoding {

// Judges structure only: ids, URLs, digests and the version number come back as they were written,
// so a caller that uses this directly has to check them itself, as decode() does.
std::expected<CatCatalog, JsonError> read(const QByteArray& bytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(
            JsonError{QStringLiteral("The catalog document is not valid JSON: %1 at offset %2.")
                          .arg(parseError.errorString())
                          .arg(parseError.offset)});
    if (!document.isObject())
        return std::unexpected(
            shapeError(QStringLiteral("the document"), QStringLiteral("is not an object")));
    const ObjectReader reader(document.object(), QStringLiteral("the document"));
    auto version = reader.integer(QStringLiteral("version"));
    if (!version)
        return std::unexpected(version.error());
    auto cats = reader.array(QStringLiteral("cats"));
    if (!cats)
        return std::unexpected(cats.error());
    CatCatalog catalog{*version, {}};
    catalog.cats.reserve(size_t(cats->size()));
    for (qsizetype i = 0; i < cats->size(); ++i) {
        auto entry = readEntry(cats->at(i), i);
        if (!entry)
            return std::unexpected(entry.error());
        catalog.cats.push_back(std::move(*entry));
    }
    return catalog;
}

std::expected<std::vector<CatCatalogEntry>, CatCatalogFailure> decode(const QByteArray& bytes,
                                                                      const QString& appVersion) {
    // Comes before parsing, so an oversized document costs no JSON work.
    if (bytes.size() > documentLimit)
        return std::unexpected(CatCatalogError::tooLarge());
    auto catalog = read(bytes);
    if (!catalog)
        return std::unexpected(catalog.error());
    // Runs after the entries are read, so a document with another version number and differently
    // shaped entries fails as malformed, not as an unsupported format.
    if (catalog->version != 1)
        return std::unexpected(CatCatalogError::unsupportedFormat(catalog->version));

    std::vector<CatCatalogEntry> usable;
    // Holds the ids taken so far, so the first usable entry of an id wins. If "tom" appears with
    // an http URL, then twice with https and otherwise usable values, the first is dropped, the
    // second is kept and the third is dropped as a duplicate.
    QSet<QString> accepted;
    for (CatCatalogEntry& entry : catalog->cats) {
        // A dropped entry claims nothing: a later valid entry with the same id is still used.
        const bool offered =
            CatCatalogID::isValid(entry.id) && !CatCatalogID::isReserved(entry.id) &&
            !accepted.contains(entry.id) && !entry.sha256.isEmpty() &&
            SemanticVersion::supports(entry.minAppVersion, appVersion) && isHttpsURL(entry.zipURL);
        if (!offered)
            continue;
        // Must come before the move below, which may leave entry.id empty and so would record the
        // wrong id.
        accepted.insert(entry.id);
        usable.push_back(std::move(entry));
    }
    // Keeps the document's order. The list may be empty, when there are no cats or none is usable,
    // and that counts as success.
    return usable;
}

} // namespace CatCatalogCoding
