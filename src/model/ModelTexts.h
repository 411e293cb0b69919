#pragma once

#include "localization/L10n.h"

#include <QString>

// Builds the model's user-facing failure texts: the key is looked up first, then every "{0}" of
// the translated text is replaced, so a description never passes through the lookup.
namespace ModelTexts {

inline QString withDetail(const char* key, const QString& detail) {
    return L10n::text(key).replace(QStringLiteral("{0}"), detail);
}

} // namespace ModelTexts
