/*
 * Builds each text of a catalog row from an entry: the name through the display-name resolver, the
 * others through one helper that fills a translated pattern.
 */
#include "windows/catalog/CatalogTexts.h"

#include "assets/catalog/CatDisplayName.h"
#include "localization/AppLanguage.h"
#include "localization/L10n.h"

namespace CatalogTexts {

namespace {

// The Chinese text is itself the lookup key. Filling happens after the lookup, so a translation
// may put {0} wherever its grammar wants.
QString filled(const char* key, const QString& argument) {
    return L10n::text(key).replace(QStringLiteral("{0}"), argument);
}

} // namespace

QString name(const CatCatalogEntry& entry) {
    return CatDisplayName::resolve(entry.names, entry.id, toRaw(L10n::language()));
}

QString source(const CatCatalogEntry& entry) {
    return filled("来源：{0}", entry.author.value_or(QStringLiteral("Dozel")));
}

QString rights(const CatCatalogEntry& entry) {
    return entry.rights ? filled("授权：{0}", *entry.rights) : QString();
}

QString size(const CatCatalogEntry& entry) {
    if (!entry.bytes)
        return {};
    // QString::number formats with a point whatever the locale, unlike printf's "%.1f".
    return filled("大小 {0} MB", QString::number(*entry.bytes / 1'048'576.0, 'f', 1));
}

} // namespace CatalogTexts
