#pragma once

#include <QString>

// The text lookup of every subsystem but the core library. Every user-facing text is written in
// the code as its Simplified Chinese wording and passed to L10n::text, which returns it in the
// current interface language (the key itself for Simplified Chinese and for a missing entry).
// Placeholders such as "{0}" are replaced by the caller after the lookup.
namespace L10n {

QString text(const QString& key);
inline QString text(const char* key) { return text(QString::fromUtf8(key)); }

} // namespace L10n
