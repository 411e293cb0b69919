#pragma once

#include "core/DozelError.h"

#include <QByteArray>
#include <QString>

#include <expected>

// The file steps every tool takes on its output folder, failing with the system's own cause and
// the path it failed on.
namespace ToolFiles {

inline constexpr char errorDomain[] = "Dozel.Files";

// Creates the folder with every missing parent.
std::expected<void, DozelError> makeFolder(const QString& folder);
// Removes a file when one is there; a missing file is no failure.
std::expected<void, DozelError> removeIfPresent(const QString& path);
// Replaces the file's bytes (written beside it and renamed into place).
std::expected<void, DozelError> write(const QString& path, const QByteArray& bytes);

DozelError writeError(const QString& path, const QString& cause);

// "Error Domain=<domain> Code=<code> "<message>"": how a failure is written out in full.
QString describe(const DozelError& error);

} // namespace ToolFiles
