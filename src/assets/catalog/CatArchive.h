#pragma once

#include "assets/catalog/CatCatalogError.h"

#include <QByteArray>
#include <QString>

#include <expected>

// A cat's ZIP archive, examined and expanded in memory. Its directory is checked against the
// budget before anything touches the disk; expansion writes only plain files and folders
// inside the destination, with permissions of its own.
namespace CatArchive {

inline constexpr qint64 sizeLimit = 25'165'824;
inline constexpr int entryLimit = 64;
inline constexpr qint64 endRecordWindow = 66'000;

// Refuses an archive whose central directory is missing or malformed (invalidEntry) or that
// announces more than 64 entries or more than 24 MiB uncompressed (tooLarge).
std::expected<void, CatCatalogError> checkZIPBudget(const QByteArray& zip);

// Expands `zip` into the existing, empty folder `destination`. Refuses absolute names, "..",
// backslashes, NUL bytes, links, devices and encrypted entries, and an archive whose entries
// decompress to more than `limit` bytes in all; verifies every CRC. "." components are
// harmless and skipped; so are the "__MACOSX" folder and "._" files that archivers on another
// platform add. Archives whose entries are streamed (sizes and CRC in a data descriptor) are
// read like any other.
std::expected<void, CatCatalogFailure> expand(const QByteArray& zip, const QString& destination,
                                              qint64 limit = sizeLimit);

} // namespace CatArchive
