/*
 * Ties each interface language to its tag and its own name in one switch, which toRaw and endonym
 * read directly and appLanguageFromRaw searches in reverse. Exact and loose matching stay apart:
 * appLanguageFromRaw compares whole tags as written, while resolveAppLanguage lowercases the tag,
 * splits it at hyphens and decides by the first part, plus the second for Chinese.
 */
#include "localization/AppLanguage.h"

#include <QStringList>

namespace {

struct LanguageNames {
    const char16_t* tag;
    const char* endonym;
};

constexpr LanguageNames namesOf(AppLanguage language) {
    switch (language) {
    case AppLanguage::english:
        return {u"en", "English"};
    case AppLanguage::simplifiedChinese:
        return {u"zh-Hans", "简体中文"};
    case AppLanguage::traditionalChinese:
        return {u"zh-Hant", "繁體中文"};
    case AppLanguage::japanese:
        return {u"ja", "日本語"};
    case AppLanguage::korean:
        return {u"ko", "한국어"};
    case AppLanguage::german:
        return {u"de", "Deutsch"};
    case AppLanguage::french:
        return {u"fr", "Français"};
    case AppLanguage::spanish:
        return {u"es", "Español"};
    case AppLanguage::brazilianPortuguese:
        return {u"pt-BR", "Português (Brasil)"};
    case AppLanguage::russian:
        return {u"ru", "Русский"};
    }
    // Reached only by a value outside the enumerators, which is then treated as English.
    return {u"en", "English"};
}

} // namespace

QString toRaw(AppLanguage language) {
    return QString::fromUtf16(namesOf(language).tag);
}

QString endonym(AppLanguage language) {
    return QString::fromUtf8(namesOf(language).endonym);
}

std::optional<AppLanguage> appLanguageFromRaw(QStringView raw) {
    for (const AppLanguage language : allAppLanguages) {
        if (raw == QStringView(namesOf(language).tag)) {
            return language;
        }
    }
    return std::nullopt;
}

std::optional<AppLanguage> resolveAppLanguage(QStringView tag) {
    // Empty pieces are dropped, so "" and "-" give an empty list and "-de" still reads as German.
    const QStringList pieces = tag.toString().toLower().split(u'-', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        return std::nullopt;
    }
    const QString& primary = pieces.first();
    if (primary == u"zh") {
        // Only the second part decides the script: zh-Hans-HK stays simplified.
        const QString second = pieces.size() > 1 ? pieces[1] : QString();
        // The pieces are already lowercase, so "zh-TW" matches "tw"; plain "zh" and "zh-SG" match
        // nothing here and become simplified.
        const bool traditional =
            second == u"hant" || second == u"tw" || second == u"hk" || second == u"mo";
        return traditional ? AppLanguage::traditionalChinese : AppLanguage::simplifiedChinese;
    }
    // The region is not looked at, so "pt-PT" also gets Brazilian Portuguese.
    if (primary == u"pt") {
        return AppLanguage::brazilianPortuguese;
    }
    // Chinese and Portuguese are absent because both have returned above.
    static constexpr std::array<std::pair<const char16_t*, AppLanguage>, 7> primaries{{
        {u"en", AppLanguage::english},
        {u"ja", AppLanguage::japanese},
        {u"ko", AppLanguage::korean},
        {u"de", AppLanguage::german},
        {u"fr", AppLanguage::french},
        {u"es", AppLanguage::spanish},
        {u"ru", AppLanguage::russian},
    }};
    for (const auto& [code, language] : primaries) {
        if (primary == QStringView(code)) {
            return language;
        }
    }
    return std::nullopt;
}
