/*
 * Tries language tags from the most exact to the plainest and takes the first that has a name; a
 * missing tag and an empty name count alike.
 */
#include "assets/catalog/CatDisplayName.h"

#include <QStringList>

namespace {

std::optional<QString> nonEmptyName(const CatNames& names, const QString& tag) {
    const QString name = names.value(tag);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace

namespace CatDisplayName {

QString resolve(const std::optional<CatNames>& names, const QString& fallback,
                const QString& language) {
    if (!names)
        return fallback;
    if (auto name = nonEmptyName(*names, language))
        return *name;
    // "zh-Hant-TW" splits into "zh", "Hant" and "TW", and of these just "zh" is tried; "zh-Hant"
    // is not.
    const QStringList pieces = language.split(u'-', Qt::SkipEmptyParts);
    if (!pieces.isEmpty()) {
        if (auto name = nonEmptyName(*names, pieces.front()))
            return *name;
    }
    if (auto name = nonEmptyName(*names, QStringLiteral("en")))
        return *name;
    return fallback;
}

} // namespace CatDisplayName
