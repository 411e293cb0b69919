#pragma once

#include "assets/io/FileError.h"

#include <QString>

#include <expected>

// The file-system steps of installing and removing catalog cats. None of them follows a symbolic
// link: links met on the way are refused or removed as links, never traversed.
namespace CatCatalogFiles {

// Whether anything (a link included) exists at `path`.
bool exists(const QString& path);

// Whether `path` is a folder itself, not a link to one.
bool isFolder(const QString& path);

// Creates the folder `path` with `mode`; fails if anything already exists there.
std::expected<void, FileError> makeFolder(const QString& path, unsigned mode);

// Creates `path` and its missing parents (0755); an existing folder is fine.
std::expected<void, FileError> makeFolders(const QString& path);

// Removes `path` and everything in it; links inside are removed, not followed.
std::expected<void, FileError> removeTree(const QString& path);

// Moves the folder `source` to `destination`, which must not exist: a rename when both lie on
// one file system, else a copy of its plain files and folders (each synced to disk) followed by
// the removal of the source. A failed copy removes what it made, so callers copy to a hidden
// name and rename that into place once it is complete.
std::expected<void, FileError> moveFolder(const QString& source, const QString& destination);

// Renames `source` to `destination` (replacing nothing but an empty folder, as rename does).
std::expected<void, FileError> rename(const QString& source, const QString& destination);

} // namespace CatCatalogFiles
