/*
 * Pins down how pack manifests and archives convert to and from JSON. One small manifest text is
 * the base for each test: it is parsed as it stands, extended with optional fields, broken one key
 * at a time, or paired with frame bytes to form an archive. Conversions are checked in both
 * directions, so a field that is read but not written back breaks a round trip.
 */
#include "assets/pack/AnimationManifest.h"

#include "assets/pack/AnimationArchive.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QByteArray minimalJson = R"({"version": 1, "name": "Ginger", "author": "Dozel",
    "rights": "Ours", "fps": 12, "clips": {"sleep": ["a.png", "a.png"]}, "extra": true})";

TEST(AnimationManifest, ReadsTheRequiredKeysAndIgnoresUnknownOnes) {
    const auto manifest = AnimationManifest::fromJson(minimalJson);
    ASSERT_TRUE(manifest) << manifest.error().detail.toStdString();
    EXPECT_EQ(manifest->version, 1);
    EXPECT_EQ(manifest->name, "Ginger");
    EXPECT_EQ(manifest->fps, 12.0);
    EXPECT_EQ(manifest->clips.value("sleep"), (QStringList{"a.png", "a.png"}));
    EXPECT_FALSE(manifest->id || manifest->contentVersion || manifest->minAppVersion ||
                 manifest->names);

    // Absent optional fields write no key, and the record survives a round trip.
    const QJsonObject written = manifest->toJsonObject();
    // QJsonObject returns its keys sorted, so this list is alphabetical, while the text checked
    // below starts with version and name. One check covers which keys exist, the other the order
    // in which toJson writes them.
    EXPECT_EQ(written.keys(), (QStringList{"author", "clips", "fps", "name", "rights", "version"}));
    EXPECT_EQ(AnimationManifest::fromJson(manifest->toJson()), manifest);
    EXPECT_EQ(manifest->toJson(),
              R"({"version":1,"name":"Ginger","author":"Dozel",)"
              R"("rights":"Ours","fps":12,"clips":{"sleep":["a.png","a.png"]}})");
}

TEST(AnimationManifest, KeepsTheCatalogFieldsAndTreatsNullAsAbsent) {
    QJsonObject object = QJsonDocument::fromJson(minimalJson).object();
    object["id"] = "tabby";
    object["contentVersion"] = 3;
    object["minAppVersion"] = "0.1.0";
    object["names"] = QJsonObject{{"en", "Tabby"}};
    const auto full = AnimationManifest::fromJson(object);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->id, "tabby");
    EXPECT_EQ(full->contentVersion, 3);
    EXPECT_EQ(full->names, (QMap<QString, QString>{{"en", "Tabby"}}));
    EXPECT_EQ(AnimationManifest::fromJson(full->toJson()), full);
    EXPECT_TRUE(full->toJson().endsWith(
        R"("id":"tabby","contentVersion":3,"minAppVersion":"0.1.0","names":{"en":"Tabby"}})"));

    // Null makes an optional key absent, but the next test shows it is an error for the required
    // name.
    object["id"] = QJsonValue::Null;
    EXPECT_FALSE(AnimationManifest::fromJson(object)->id);
}

TEST(AnimationManifest, RefusesMissingKeysAndWrongKindsAsJsonErrors) {
    const QJsonObject valid = QJsonDocument::fromJson(minimalJson).object();
    const std::vector<std::pair<QString, QJsonValue>> breakages = {
        {"version", QJsonValue::Undefined},
        {"version", 1.5},
        {"version", "1"},
        {"name", QJsonValue::Null},
        {"name", 7},
        {"fps", "12"},
        {"clips", QJsonArray{"a.png"}},
        {"clips", QJsonObject{{"sleep", "a.png"}}},
        {"clips", QJsonObject{{"sleep", QJsonArray{1}}}},
        {"contentVersion", "3"},
        {"names", QJsonObject{{"en", 1}}},
    };
    // Each row starts from a fresh copy of the valid object, so a refusal comes from that one key.
    // Undefined marks a key to remove, and 1.5 shows that version must be a whole number.
    for (const auto& [key, value] : breakages) {
        QJsonObject object = valid;
        if (value.isUndefined())
            object.remove(key);
        else
            object[key] = value;
        EXPECT_FALSE(AnimationManifest::fromJson(object)) << key.toStdString();
    }
    EXPECT_FALSE(AnimationManifest::fromJson(QByteArray("{not json")));
    // This is valid JSON, but its top level is an array instead of an object.
    EXPECT_FALSE(AnimationManifest::fromJson(QByteArray("[]")));
}

TEST(AnimationArchive, RoundTripsFrameBytesAsStrictBase64) {
    // The length 6 is given because the data holds a zero byte, where a plain C string would end.
    // In groups of three, 89 50 4E encodes to iVBO and 47 00 FF to RwD/.
    AnimationArchive archive{*AnimationManifest::fromJson(minimalJson),
                             {{"a.png", QByteArray("\x89PNG\0\xff", 6)}}};
    const QJsonObject json = archive.toJsonObject();
    EXPECT_EQ(json["frames"]["a.png"].toString(), "iVBORwD/");
    EXPECT_EQ(AnimationArchive::fromJson(json), archive);

    QJsonObject damaged = json;
    // QByteArray::fromBase64 skips characters outside the alphabet by default, so the star is
    // refused only when decoding is strict.
    damaged["frames"] = QJsonObject{{"a.png", "iVBO*wD/"}};
    EXPECT_FALSE(AnimationArchive::fromJson(damaged));
    damaged.remove("frames");
    EXPECT_FALSE(AnimationArchive::fromJson(damaged));
}

} // namespace
