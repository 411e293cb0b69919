#pragma once

#include "assets/catalog/CatCatalogEntry.h"

#include <QString>

// The texts of a catalog row, looked up in the interface language when asked.
namespace CatalogTexts {

// The entry's name in the interface language, else its id.
QString name(const CatCatalogEntry& entry);
// "Source: {author}", the product word when the entry names no author.
QString source(const CatCatalogEntry& entry);
// "Rights: {rights}"; empty when the entry has none.
QString rights(const CatCatalogEntry& entry);
// "Size {0} MB" with one decimal and a point (1,572,864 bytes give 1.5); empty without a size.
QString size(const CatCatalogEntry& entry);

} // namespace CatalogTexts
