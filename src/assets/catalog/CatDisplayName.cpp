#include "assets/catalog/CatDisplayName.h"

#include <QStringList>

namespace {

std::optional<QString> nonEmptyName(const CatNames& names, const QString& tag) {
    const auto found = names.find(tag);
    if (found == names.end() || found->second.isEmpty())
        return std::nullopt;
    return found->second;
}

} // namespace

namespace CatDisplayName {

QString resolve(const std::optional<CatNames>& names, const QString& fallback,
                const QString& language) {
    if (!names)
        return fallback;
    if (auto name = nonEmptyName(*names, language))
        return *name;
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
