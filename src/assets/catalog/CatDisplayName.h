#pragma once

#include "assets/catalog/CatCatalogEntry.h"

#include <optional>

namespace CatDisplayName {

// The name to show for `language`: the name for the full tag, else for its first piece before
// "-", else the English one, else `fallback`. Empty names never count.
QString resolve(const std::optional<CatNames>& names, const QString& fallback,
                const QString& language);

} // namespace CatDisplayName
