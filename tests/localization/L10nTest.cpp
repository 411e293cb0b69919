/*
 * Covers how the interface language is picked and how texts are looked up in it. L10n::detect gets
 * its three sources as arguments, so those cases need no global state. setLanguage, by contrast,
 * changes the language shared by later one-argument calls of text, whereas the two-argument form
 * names its language itself. A Simplified Chinese text doubles as the lookup key, which is why
 * that language has an empty table.
 */
#include "localization/L10n.h"

#include <gtest/gtest.h>

namespace {

// Null leaves the variable unset and "" sets it to an empty value, two cases the table below keeps
// apart. The environment starts empty, so a DOZEL_LANGUAGE set on the machine running the tests
// cannot change a result.
QProcessEnvironment environmentWithLanguage(const char* value) {
    QProcessEnvironment environment;
    if (value) {
        environment.insert(QStringLiteral("DOZEL_LANGUAGE"), QString::fromUtf8(value));
    }
    return environment;
}

TEST(L10nTest, DetectionTakesTheFirstSourceThatNamesALanguage) {
    // A stored tag must match exactly, while the other two sources are resolved loosely: "de-AT"
    // is passed over when stored but gives German from the environment. A source that names no
    // language hands over to the next, and English is the last resort.
    const struct {
        const char* name;
        std::optional<QString> stored;
        const char* environment;
        QStringList preferred;
        AppLanguage expected;
    } cases[] = {
        {"stored choice wins", "zh-Hant", "de", {"fr-FR"}, AppLanguage::traditionalChinese},
        {"stored Simplified Chinese", "zh-Hans", "de", {}, AppLanguage::simplifiedChinese},
        {"stored tag must be exact", "ZH-HANT", nullptr, {"ja-JP"}, AppLanguage::japanese},
        {"stored tag is not resolved loosely", "de-AT", "ko", {}, AppLanguage::korean},
        {"environment over system", std::nullopt, "de-AT", {"fr-CA"}, AppLanguage::german},
        {"unresolvable environment", std::nullopt, "xx", {"ru-RU"}, AppLanguage::russian},
        {"empty environment", std::nullopt, "", {"es-MX"}, AppLanguage::spanish},
        {"first resolvable system language",
         std::nullopt,
         nullptr,
         {"it-IT", "fr-CA", "en-US"},
         AppLanguage::french},
        {"Traditional Chinese region",
         std::nullopt,
         nullptr,
         {"zh-TW"},
         AppLanguage::traditionalChinese},
        {"nothing resolvable", std::nullopt, "xx", {"it-IT"}, AppLanguage::english},
        {"nothing at all", std::nullopt, nullptr, {}, AppLanguage::english},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L10n::detect(c.stored, c.preferred, environmentWithLanguage(c.environment)),
                  c.expected)
            << c.name;
    }
}

TEST(L10nTest, LooksUpTheCurrentLanguage) {
    L10n::setLanguage(AppLanguage::english);
    EXPECT_EQ(L10n::language(), AppLanguage::english);
    EXPECT_EQ(L10n::text("休息").toStdString(), "Break");
    // Placeholders come back untouched; the caller fills them in.
    EXPECT_EQ(L10n::text("{0} 分钟").toStdString(), "{0} min");

    L10n::setLanguage(AppLanguage::german);
    EXPECT_EQ(L10n::language(), AppLanguage::german);
    EXPECT_EQ(L10n::text(QStringLiteral("退出 Dozel")).toStdString(), "Dozel beenden");
}

TEST(L10nTest, SimplifiedChineseAndUnknownKeysReadAsTheKey) {
    const QString unknown = QStringLiteral("不是任何表里的键");
    for (const AppLanguage language : allAppLanguages) {
        EXPECT_EQ(L10n::text(unknown, language), unknown) << toRaw(language).toStdString();
    }
    // The English table only supplies real keys here; the Simplified Chinese lookup must hand each
    // of them back unchanged.
    for (const TranslationPair& pair : L10n::table(AppLanguage::english)) {
        const QString key = QString::fromUtf8(pair.key);
        ASSERT_EQ(L10n::text(key, AppLanguage::simplifiedChinese), key);
    }
    EXPECT_TRUE(L10n::table(AppLanguage::simplifiedChinese).empty());
}

} // namespace
