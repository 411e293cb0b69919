#include "assets/io/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace AtomicFile {
namespace {

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

std::expected<void, FileError> replace(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    const QByteArray temporary = QFile::encodeName(
        target.path() + QStringLiteral("/.") + target.fileName() + u'-' +
        QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp"));
    // Exclusive and no-follow: never writes through a file or link that happens to be there.
    const int fd =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return std::unexpected(FileError{errno, path});
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed) {
        error = errno;
    }
    if (written && closed && ::rename(temporary.constData(), QFile::encodeName(path)) == 0) {
        return {};
    }
    if (written && closed) {
        error = errno;
    }
    ::unlink(temporary.constData());
    return std::unexpected(FileError{error, path});
}

} // namespace AtomicFile
