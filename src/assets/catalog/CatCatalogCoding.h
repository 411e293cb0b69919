#pragma once

#include "assets/catalog/CatCatalogEntry.h"
#include "assets/catalog/CatCatalogError.h"

#include <QByteArray>

#include <expected>
#include <vector>

namespace CatCatalogCoding {

inline constexpr qint64 documentLimit = 262'144;

// The usable entries of a catalog document, in document order. Refuses a document that is too
// large, malformed (the JSON reader's failure) or of another format version; silently drops
// every entry that may not be offered here (bad, reserved or repeated id, no digest, an
// application too old for it, an archive not served over https).
std::expected<std::vector<CatCatalogEntry>, CatCatalogFailure> decode(const QByteArray& bytes,
                                                                      const QString& appVersion);

// The document's records as read, before any entry is filtered.
std::expected<CatCatalog, JsonError> read(const QByteArray& bytes);

} // namespace CatCatalogCoding
