#pragma once

#include <QString>

// The rule for a catalog cat's id: the folder name of an installed cat and the id its archive
// must carry, so it must be safe as one path component.
namespace CatCatalogID {

// 1 to 64 characters of lower-case ASCII letters, digits and '-', neither first nor last '-'.
bool isValid(const QString& id);

// The built-in cats' raw values, which no catalog cat may take.
bool isReserved(const QString& id);

} // namespace CatCatalogID
