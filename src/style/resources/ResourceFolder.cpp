/*
 * Builds the list of folders where a resource may lie, installed one first, and picks the first
 * that holds a given probe file.
 */
#include "style/resources/ResourceFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList ResourceFolder::candidates(const QString& installedName,
                                       const QString& sourceSubfolder) {
    QStringList found;
    // The executable's own path, even before (or without) an application object.
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // The path is worked out as text from the executable's folder: /usr/bin/dozel with "Fonts"
    // gives /usr/share/dozel/Fonts. Without a link target, only the source folder is listed.
    if (!executable.isEmpty())
        found.append(QDir::cleanPath(QFileInfo(executable).path() +
                                     QStringLiteral("/../share/dozel/") + installedName));
    found.append(QDir::cleanPath(QStringLiteral(DOZEL_SOURCE_DIR "/") + sourceSubfolder));
    return found;
}

QString ResourceFolder::choose(const QStringList& candidates, const QString& probeFile) {
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(QDir(candidate).filePath(probeFile)))
            return candidate;
    }
    return candidates.isEmpty() ? QString() : candidates.last();
}
