/*
 * Checks the parts of the catalog that work on values alone: decoding a document into entries,
 * comparing versions, choosing a display name, verifying a digest and wording an error. Small
 * helpers build a valid entry and document, so that a case needs to state only what it changes.
 * The decoding tests separate two outcomes: an entry that is well formed but unsuitable is dropped
 * alone, while a malformed one refuses the whole document.
 */
#include "CatalogTestPrinters.h"
#include "assets/catalog/CatCatalogCoding.h"
#include "assets/catalog/CatChecksum.h"
#include "assets/catalog/CatDisplayName.h"
#include "assets/catalog/SemanticVersion.h"
#include "localization/L10n.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Has the length and alphabet of a real digest. It need not match anything, because decoding never
// sees an archive.
const QString digest = QString(64, u'a');

// Starts from an entry that decoding accepts and then overwrites or adds the given keys. A null
// value stays in the object as a null and does not remove the key, so a test for a missing key has
// to call remove() itself.
QJsonObject entry(const QString& id, QJsonObject changes = {}) {
    QJsonObject object{{"id", id},
                       {"version", 1},
                       {"zipURL", "https://example.test/" + id + ".zip"},
                       {"sha256", digest}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        object[it.key()] = it.value();
    return object;
}

QByteArray document(const QJsonArray& cats, qint64 version = 1) {
    return QJsonDocument(QJsonObject{{"version", version}, {"cats", cats}}).toJson();
}

// Appends the version when it is not 1, so "tabby" and "tabby2" tell which of two entries with the
// same id survived. If decoding fails, the expectation records it and an empty list is returned
// instead of reading a missing value.
QStringList decodedIDs(const QJsonArray& cats, const QString& appVersion = "0.1.0") {
    auto decoded = CatCatalogCoding::decode(document(cats), appVersion);
    EXPECT_TRUE(decoded.has_value());
    QStringList ids;
    for (const CatCatalogEntry& e : decoded.value_or(std::vector<CatCatalogEntry>{}))
        ids << e.id + (e.version != 1 ? QString::number(e.version) : QString());
    return ids;
}

TEST(CatalogDocument, KeepsOnlyEntriesThatMayBeOffered) {
    struct Case {
        const char* what;
        QJsonArray cats;
        QStringList expected;
    };
    // One letter, 62 hyphens and one digit make 64 characters, the longest id allowed. Adding an x
    // gives 65 while both ends stay legal, so that case can fail on length alone.
    const QString longest = "a" + QString(62, u'-') + "9";
    // Order matters for duplicates: the first acceptable entry takes the id, and an entry that was
    // dropped, here for its http archive, leaves the id free for the next one. An empty digest
    // drops the entry but a malformed one does not, as its format is judged only when an archive
    // is verified.
    const Case cases[] = {
        {"a plain entry", {entry("tabby")}, {"tabby"}},
        {"no entries", {}, {}},
        {"capital letter", {entry("Tabby")}, {}},
        {"leading hyphen", {entry("-tabby")}, {}},
        {"trailing hyphen", {entry("tabby-")}, {}},
        {"empty id", {entry("")}, {}},
        {"64 characters", {entry(longest)}, {longest}},
        {"65 characters", {entry(longest + "x")}, {}},
        {"a built-in cat", {entry("drawn"), entry("ginger-pajama-full")}, {}},
        {"first of two wins", {entry("tabby"), entry("tabby", {{"version", 2}})}, {"tabby"}},
        {"a dropped entry claims no id",
         {entry("tabby", {{"zipURL", "http://example.test/t.zip"}}),
          entry("tabby", {{"version", 2}})},
         {"tabby2"}},
        {"scheme in capitals",
         {entry("tabby", {{"zipURL", "HTTPS://example.test/t.zip"}})},
         {"tabby"}},
        {"file archive", {entry("tabby", {{"zipURL", "file:///tmp/t.zip"}})}, {}},
        {"relative archive", {entry("tabby", {{"zipURL", "cats/t.zip"}})}, {}},
        {"empty digest", {entry("tabby", {{"sha256", ""}})}, {}},
        {"malformed digest is kept", {entry("tabby", {{"sha256", "xyz"}})}, {"tabby"}},
        {"application too old", {entry("tabby", {{"minAppVersion", "0.2"}})}, {}},
        {"application new enough", {entry("tabby", {{"minAppVersion", "0.1"}})}, {"tabby"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodedIDs(c.cats), c.expected) << c.what;
}

TEST(CatalogDocument, ReadsEveryFieldAndIgnoresUnknownKeys) {
    const QJsonArray cats{
        entry("tabby", {{"minAppVersion", "0.1"},
                        {"names", QJsonObject{{"en", "Tabby"}, {"zh-Hans", "虎斑"}}},
                        {"bytes", 1234},
                        {"author", "Someone"},
                        {"rights", "CC0"},
                        {"unknown", true}}),
        entry("plain", {{"author", QJsonValue::Null}})};
    auto decoded = CatCatalogCoding::decode(document(cats), "0.1.0");
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->size(), 2u);
    // Initialized by position, so this list has to follow the field order of CatCatalogEntry.
    // Comparing whole entries then covers every field at once.
    const CatCatalogEntry expected{"tabby",
                                   1,
                                   "0.1",
                                   CatNames{{"en", "Tabby"}, {"zh-Hans", "虎斑"}},
                                   "https://example.test/tabby.zip",
                                   digest,
                                   1234,
                                   "Someone",
                                   "CC0"};
    EXPECT_EQ(decoded->front(), expected);
    // An author given as null and names left out altogether both read as absent.
    EXPECT_EQ(decoded->back().author, std::nullopt);
    EXPECT_EQ(decoded->back().names, std::nullopt);
}

TEST(CatalogDocument, RefusesTheWholeDocument) {
    // Gives an empty optional when the document is accepted, so the caller's check fails cleanly
    // instead of reading an error that does not exist.
    const auto failure = [](const QByteArray& bytes) {
        auto decoded = CatCatalogCoding::decode(bytes, "0.1.0");
        return decoded ? std::optional<CatCatalogFailure>{} : std::optional(decoded.error());
    };
    // A later format version gets its own error, carrying the number, and is not reported as
    // broken JSON.
    EXPECT_EQ(failure(document({}, 2)), CatCatalogFailure{CatCatalogError::unsupportedFormat(2)});

    const QJsonObject noDigest = [] {
        QJsonObject e = entry("tabby");
        e.remove("sha256");
        return e;
    }();
    // Types are not converted: the text "1" is no version, 1.5 is no whole number and "12" is no
    // byte count. Null is refused for the required version of an entry, although the optional
    // author accepts it.
    const QByteArray malformed[] = {
        "not json",
        "[]",
        QJsonDocument(QJsonObject{{"version", 1}}).toJson(),
        QJsonDocument(QJsonObject{{"version", "1"}, {"cats", QJsonArray{}}}).toJson(),
        QJsonDocument(QJsonObject{{"version", 1.5}, {"cats", QJsonArray{}}}).toJson(),
        document({noDigest}),
        document({entry("tabby", {{"version", QJsonValue::Null}})}),
        document({entry("tabby", {{"bytes", "12"}})}),
        document({entry("tabby", {{"names", QJsonObject{{"en", 3}}}})}),
        document({QJsonValue("tabby")}),
    };
    for (const QByteArray& bytes : malformed) {
        const auto refused = failure(bytes);
        ASSERT_TRUE(refused.has_value()) << bytes.toStdString();
        EXPECT_TRUE(std::holds_alternative<JsonError>(*refused)) << bytes.toStdString();
    }
}

TEST(CatalogDocument, SizeLimitIsInclusive) {
    const QByteArray base = document({});
    // JSON allows white space after the document, so the padding changes the size and nothing
    // else. The document at exactly the limit decodes, and one more space is refused.
    const QByteArray padded = base + QByteArray(CatCatalogCoding::documentLimit - base.size(), ' ');
    ASSERT_EQ(padded.size(), CatCatalogCoding::documentLimit);
    EXPECT_TRUE(CatCatalogCoding::decode(padded, "0.1.0").has_value());
    EXPECT_EQ(CatCatalogCoding::decode(padded + " ", "0.1.0").error(),
              CatCatalogFailure{CatCatalogError::tooLarge()});
}

TEST(SemanticVersion, ComparesPieceByPiece) {
    struct Case {
        std::optional<QString> minimum;
        QString current;
        bool supported;
    };
    // Pieces are compared as numbers, so 1.10 is above 1.9, and missing pieces count as 0, so
    // 1.0.0 equals 1. A piece that is not made of digits alone also counts as 0: "1 .2" becomes
    // 0.2 and is met by 0.2, and 1.x.3 becomes 1.0.3, which 1.0.2 does not reach. The twenty nines
    // exceed 64 bits and count as 0 too.
    const Case cases[] = {
        {std::nullopt, "0.1.0", true},
        {"", "0.1.0", true},
        {"1.10", "1.9", false},
        {"1.9", "1.10", true},
        {"1.0.0", "1", true},
        {"1", "1.0.1", true},
        {"1.0.1", "1", false},
        {"2.beta", "2", true},
        {"0.2", "0.1.0", false},
        {"0.1.0", "0.1.0", true},
        {"1..2", "1.2", true},
        {"+1.2", "1.2", true},
        {"-1", "0", true},
        {"1 .2", "0.2", true},
        {"99999999999999999999", "0", true},
        {"1.x.3", "1.0.2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SemanticVersion::supports(c.minimum, c.current), c.supported)
            << c.minimum.value_or("(absent)").toStdString() << " vs " << c.current.toStdString();
}

TEST(CatDisplayName, FallsBackFromTagToLanguageToEnglish) {
    const CatNames names{{"zh", "虎斑"}, {"en", "Tabby"}, {"fr", ""}, {"pt-BR", "Malhado"}};
    struct Case {
        std::optional<CatNames> names;
        QString language;
        QString expected;
    };
    // The lookup tries the full tag, then the part before the hyphen, then English, then the
    // fallback. So zh-Hant finds zh, and de goes on to English. An empty name counts as missing:
    // fr yields Tabby while English exists, and the fallback when it is the only name.
    const Case cases[] = {
        {std::nullopt, "en", "fallback"},
        {names, "pt-BR", "Malhado"},
        {names, "zh-Hant", "虎斑"},
        {names, "fr", "Tabby"},
        {names, "de", "Tabby"},
        {names, "-", "Tabby"},
        {CatNames{{"fr", ""}}, "fr", "fallback"},
        {CatNames{}, "en", "fallback"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatDisplayName::resolve(c.names, "fallback", c.language), c.expected)
            << c.language.toStdString();
}

TEST(CatChecksum, AcceptsOnlySixtyFourHexDigitsOfTheDigest) {
    const QByteArray zip = "abc";
    const QString hex = CatChecksum::hex(zip);
    // The published SHA-256 value for "abc", which ties the function to the standard and not
    // merely to its own output.
    EXPECT_EQ(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    struct Case {
        QString expected;
        bool valid;
    };
    // Either case is accepted, but the length must be exactly 64: 63 and 65 digits fail. The
    // variant ending in g has the right length and fails for its last character, and a well-formed
    // digest of other bytes fails as well.
    const Case cases[] = {
        {hex, true},        {hex.toUpper(), true},       {hex.left(63), false},
        {hex + "0", false}, {hex.left(63) + "g", false}, {CatChecksum::hex("other"), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatChecksum::isValid(zip, c.expected), c.valid) << c.expected.toStdString();
}

} // namespace

namespace {

TEST(CatalogError, DescribesItselfInTheInterfaceLanguage) {
    const AppLanguage previous = L10n::language();
    // The language is shared by the whole process. The guard puts the earlier one back however the
    // test ends, so later tests do not inherit Chinese.
    const auto restore = qScopeGuard([&] { L10n::setLanguage(previous); });
    // Set explicitly so that the expected English text does not depend on the language the process
    // started with.
    L10n::setLanguage(AppLanguage::english);
    EXPECT_EQ(CatCatalogError::invalidID("ab_c").description(), "Invalid cat id: ab_c");
    EXPECT_EQ(CatCatalogError::unsupportedFormat(2).description(), "Unsupported catalog format: 2");
    EXPECT_EQ(CatCatalogError::tooLarge().description(), "The download exceeded the size limit");
    L10n::setLanguage(AppLanguage::simplifiedChinese);
    // The id is inserted unchanged in both languages, and only the text around it is translated.
    EXPECT_EQ(CatCatalogError::invalidID("ab_c").description(), "猫咪标识无效：ab_c");
    EXPECT_EQ(CatCatalogError::tooLarge().description(), "下载内容超过大小限制");
}

} // namespace
