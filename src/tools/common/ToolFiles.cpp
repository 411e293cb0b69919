/*
 * Makes folders, removes files and writes files for the tools, turning each failure into a
 * DozelError in one common domain. Folder and removal steps use the system calls directly, so
 * errno becomes the error's code; writing goes through QSaveFile, which gives only a text, so its
 * code is 0.
 */
#include "tools/common/ToolFiles.h"

#include "assets/io/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace ToolFiles {

namespace {

// "<what> <path>: <the system's words for the error>".
DozelError systemError(const QString& what, const QString& path, int error) {
    return DozelError{QString::fromLatin1(errorDomain), error,
                      what + u' ' + FileError{error, path}.description()};
}

} // namespace

std::expected<void, DozelError> makeFolder(const QString& folder) {
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    // mkpath gives no cause; walk the parents ourselves so the error names the real one.
    QStringList missing;
    // Climbs to the nearest existing ancestor. If only /a exists, /a/b/c collects /a/b/c and then
    // /a/b; prepending puts the parent first for mkdir.
    for (QString path = absolute; !path.isEmpty(); path = QFileInfo(path).path()) {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return std::unexpected(
                    systemError(QStringLiteral("Couldn't create the folder"), path, ENOTDIR));
            break;
        }
        missing.prepend(path);
        // The root is its own parent, so the climb has to end here.
        if (path == QFileInfo(path).path())
            break;
    }
    // EEXIST is accepted because another process may create the folder between the stat and this
    // call.
    for (const QString& path : missing)
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && errno != EEXIST)
            return std::unexpected(
                systemError(QStringLiteral("Couldn't create the folder"), path, errno));
    return {};
}

std::expected<void, DozelError> removeIfPresent(const QString& path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return std::unexpected(systemError(QStringLiteral("Couldn't remove"), path, errno));
    return {};
}

std::expected<void, DozelError> write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(writeError(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        // The text is taken before cancelWriting(), so that it describes the write that failed.
        const QString cause = file.errorString();
        file.cancelWriting();
        return std::unexpected(writeError(path, cause));
    }
    // Until the commit succeeds, a file already at the path keeps its old bytes.
    if (!file.commit())
        return std::unexpected(writeError(path, file.errorString()));
    return {};
}

DozelError writeError(const QString& path, const QString& cause) {
    return DozelError{QString::fromLatin1(errorDomain), 0,
                      QStringLiteral("Couldn't write %1: %2").arg(path, cause)};
}

QString describe(const DozelError& error) {
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"")
        .arg(error.domain, QString::number(error.code), error.message);
}

} // namespace ToolFiles
