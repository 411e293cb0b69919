#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The ten interface languages, in the order the language menu lists them.
enum class AppLanguage {
    english,
    simplifiedChinese,
    traditionalChinese,
    japanese,
    korean,
    german,
    french,
    spanish,
    brazilianPortuguese,
    russian,
};

inline constexpr std::array<AppLanguage, 10> allAppLanguages{
    AppLanguage::english,
    AppLanguage::simplifiedChinese,
    AppLanguage::traditionalChinese,
    AppLanguage::japanese,
    AppLanguage::korean,
    AppLanguage::german,
    AppLanguage::french,
    AppLanguage::spanish,
    AppLanguage::brazilianPortuguese,
    AppLanguage::russian,
};

// The language's tag ("en", "zh-Hans", "pt-BR", ...), which is also what the stored choice holds.
QString toRaw(AppLanguage language);

// The language's name written in itself ("Deutsch", "日本語", ...).
QString endonym(AppLanguage language);

// Exactly one of the ten tags, case-sensitively: a stored choice is read back as written.
std::optional<AppLanguage> appLanguageFromRaw(QStringView raw);

// Loose matching of a tag from the command line, the environment or the system ("de-AT",
// "zh-TW", "EN"). Only "-" separates the parts, so "en_US" resolves to nothing.
std::optional<AppLanguage> resolveAppLanguage(QStringView tag);
