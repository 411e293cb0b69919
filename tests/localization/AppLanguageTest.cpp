/*
 * Checks the two ways a language tag becomes an AppLanguage. appLanguageFromRaw is the strict one,
 * the exact inverse of toRaw, while resolveAppLanguage accepts other casing, regions and stray
 * hyphens. Both give nullopt for a tag they do not accept. The first two tests walk
 * allAppLanguages, so a language added there joins the round trip by itself but fails the menu
 * test until its tag and name are listed.
 */
#include "localization/AppLanguage.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(AppLanguageTest, TagsRoundTripExactlyAndCaseSensitively) {
    for (const AppLanguage language : allAppLanguages) {
        EXPECT_EQ(appLanguageFromRaw(toRaw(language)), language) << toRaw(language).toStdString();
    }
    EXPECT_EQ(appLanguageFromRaw(u"zh-Hant"), AppLanguage::traditionalChinese);
    // Near misses in case or region count as unknown here: "de-AT" gives nullopt, though
    // resolveAppLanguage turns the same tag into German below.
    for (const char* loose : {"ZH-HANT", "zh-hans", "pt", "pt-br", "EN", "de-AT", ""}) {
        EXPECT_EQ(appLanguageFromRaw(QString::fromUtf8(loose)), std::nullopt) << loose;
    }
}

TEST(AppLanguageTest, MenuOrderWithNamesInThemselves) {
    QStringList tags;
    QStringList names;
    for (const AppLanguage language : allAppLanguages) {
        tags << toRaw(language);
        names << endonym(language);
    }
    // Comparing whole lists pins the order as well as the contents, so merely reordering
    // allAppLanguages fails here.
    EXPECT_EQ(tags, QStringList(
                        {"en", "zh-Hans", "zh-Hant", "ja", "ko", "de", "fr", "es", "pt-BR", "ru"}));
    EXPECT_EQ(names, QStringList({"English", "简体中文", "繁體中文", "日本語", "한국어", "Deutsch",
                                  "Français", "Español", "Português (Brasil)", "Русский"}));
}

TEST(AppLanguageTest, ResolvesTagsFromOutside) {
    // An underscore does not separate parts, so "en_US" names no language while "en-US" does. For
    // Chinese a script outranks the region: "zh-HK" is Traditional, but "zh-Hans-HK" is
    // Simplified.
    const struct {
        const char* tag;
        std::optional<AppLanguage> expected;
    } cases[] = {
        {"EN", AppLanguage::english},
        {"en-US", AppLanguage::english},
        {"en-GB", AppLanguage::english},
        {"-en", AppLanguage::english},
        {"en-", AppLanguage::english},
        {"en_US", std::nullopt},
        {"", std::nullopt},
        {"--", std::nullopt},
        {"zh-TW", AppLanguage::traditionalChinese},
        {"zh-HK", AppLanguage::traditionalChinese},
        {"zh-MO", AppLanguage::traditionalChinese},
        {"zh-Hant", AppLanguage::traditionalChinese},
        {"ZH-HANT-TW", AppLanguage::traditionalChinese},
        {"zh", AppLanguage::simplifiedChinese},
        {"zh-CN", AppLanguage::simplifiedChinese},
        {"zh-SG", AppLanguage::simplifiedChinese},
        {"zh-Hans-HK", AppLanguage::simplifiedChinese},
        {"zh_TW", std::nullopt},
        {"pt-PT", AppLanguage::brazilianPortuguese},
        {"PT", AppLanguage::brazilianPortuguese},
        {"ja-JP", AppLanguage::japanese},
        {"ko-KR", AppLanguage::korean},
        {"de-AT", AppLanguage::german},
        {"fr-CA", AppLanguage::french},
        {"es-419", AppLanguage::spanish},
        {"ru-RU", AppLanguage::russian},
        {"it", std::nullopt},
        {"nl", std::nullopt},
        {"uk", std::nullopt},
    };
    for (const auto& [tag, expected] : cases) {
        EXPECT_EQ(resolveAppLanguage(QString::fromUtf8(tag)), expected) << tag;
    }
}

} // namespace
