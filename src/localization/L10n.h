#pragma once

#include "localization/AppLanguage.h"
#include "localization/TranslationPair.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// The text lookup of every subsystem but the core library. Every user-facing text is written in
// the code as its Simplified Chinese wording and passed to L10n::text, which returns it in the
// current interface language (the key itself for Simplified Chinese and for a missing entry).
// Placeholders such as "{0}" are replaced by the caller after the lookup.
namespace L10n {

// The user-defaults key under which the language chosen in the settings window is stored.
inline constexpr char storedChoiceKey[] = "dozel.language.v1";

// The current interface language, safe to read and write from any thread. The first read or
// write detects it once per process from the standard user defaults, DOZEL_LANGUAGE and the
// system's preferred languages; later writes simply replace it.
AppLanguage language();
void setLanguage(AppLanguage language);

// The first match wins: the stored tag when it is exactly one of the ten tags, DOZEL_LANGUAGE
// when it resolves, the first preferred tag that resolves, English.
AppLanguage detect(const std::optional<QString>& storedTag, const QStringList& preferredTags,
                   const QProcessEnvironment& environment);

// detect() with this process's environment and the system's preferred languages.
AppLanguage detectFromSystem(const std::optional<QString>& storedTag);

// The choice stored in the standard user defaults (QSettings, organisation and application
// "Dozel"), when it holds a text.
std::optional<QString> standardStoredChoice();

// The language's translation table, in the keys' order; empty for Simplified Chinese, whose
// texts are the keys themselves.
std::span<const TranslationPair> table(AppLanguage language);

QString text(const QString& key, AppLanguage language);
QString text(const QString& key);
inline QString text(const char* key) {
    return text(QString::fromUtf8(key));
}

} // namespace L10n
