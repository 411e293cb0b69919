#pragma once

#include "assets/io/FileError.h"

#include <QByteArray>
#include <QString>

#include <expected>

namespace AtomicFile {

// Replaces the file at `path` with `bytes` in one step: they go into a new temporary file beside
// it, synced, which is then renamed over it, so a reader finds the old file or the new one and
// never a part. On failure the old file is as it was, no temporary file is left, and the error
// is the system's own for the step that failed (a folder in the way is "Is a directory"),
// reported on `path`.
std::expected<void, FileError> replace(const QString& path, const QByteArray& bytes);

// Removes the temporary files that `replace` of `path` left behind when its process was killed
// in the middle; answers how many went.
int removeLeftovers(const QString& path);

} // namespace AtomicFile
