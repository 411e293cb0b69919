#include "assets/io/AtomicFile.h"

#include "assets/io/SyncedTemporaryFile.h"

#include <QFileInfo>

namespace AtomicFile {

std::expected<void, FileError> replace(const QString& path, const QByteArray& bytes) {
    auto temporary =
        SyncedTemporaryFile::write(path, u'.' + QFileInfo(path).fileName() + u'-', bytes, 0666);
    if (!temporary) {
        return std::unexpected(temporary.error());
    }
    if (const int error = temporary->renameOver(path)) {
        return std::unexpected(FileError{error, path});
    }
    return {};
}

} // namespace AtomicFile
