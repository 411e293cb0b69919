/*
 * Both functions delegate to SyncedTemporaryFile and are tied together by a name prefix derived
 * from the target.
 */
#include "assets/io/AtomicFile.h"

#include "assets/io/SyncedTemporaryFile.h"

#include <QFileInfo>

namespace AtomicFile {

namespace {

// "/a/cat.json" gives ".cat.json-". Writing and cleaning up must share this prefix, or leftovers
// would not be found.
QString temporaryPrefix(const QString& path) {
    return u'.' + QFileInfo(path).fileName() + u'-';
}

} // namespace

std::expected<void, FileError> replace(const QString& path, const QByteArray& bytes) {
    auto temporary = SyncedTemporaryFile::write(path, temporaryPrefix(path), bytes, 0666);
    if (!temporary) {
        return std::unexpected(temporary.error());
    }
    if (const int error = temporary->renameOver(path)) {
        return std::unexpected(FileError{error, path});
    }
    return {};
}

int removeLeftovers(const QString& path) {
    return SyncedTemporaryFile::removeLeftovers(path, temporaryPrefix(path));
}

} // namespace AtomicFile
