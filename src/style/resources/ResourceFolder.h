#pragma once

#include <QString>
#include <QStringList>

// Where the style's resource files live: the installed "share/dozel/<name>" beside the
// executable's prefix, else the source tree's folder for runs from a build folder.
namespace ResourceFolder {

// The installed folder (when the executable's path is known), then the source-tree folder.
QStringList candidates(const QString& installedName, const QString& sourceSubfolder);

// The first candidate holding `probeFile`, else the last candidate (the source tree's).
QString choose(const QStringList& candidates, const QString& probeFile);

} // namespace ResourceFolder
