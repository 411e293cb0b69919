#include "assets/io/SyncedTemporaryFile.h"

#include "assets/io/WriteAll.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

std::expected<SyncedTemporaryFile, FileError> SyncedTemporaryFile::write(const QString& target,
                                                                         const QString& prefix,
                                                                         const QByteArray& bytes,
                                                                         mode_t mode) {
    const QByteArray name = QFile::encodeName(QFileInfo(target).path() + u'/' + prefix +
                                              QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                              QStringLiteral(".tmp"));
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        // Nothing of ours exists to clean up; an existing file of that name is not ours to touch.
        return std::unexpected(FileError{errno, target});
    }
    SyncedTemporaryFile file(name);
    int error = writeAll(fd, bytes.constData(), std::size_t(bytes.size()));
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // A failed close can be the first report of a write that did not reach the disk.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        return std::unexpected(FileError{error, target});
    }
    return file;
}

SyncedTemporaryFile::SyncedTemporaryFile(SyncedTemporaryFile&& other) noexcept
    : m_name(std::exchange(other.m_name, QByteArray())) {}

SyncedTemporaryFile::~SyncedTemporaryFile() {
    remove();
}

int SyncedTemporaryFile::renameOver(const QString& target) {
    if (::rename(m_name.constData(), QFile::encodeName(target).constData()) != 0) {
        return errno;
    }
    m_name.clear();
    return 0;
}

int SyncedTemporaryFile::linkAs(const QString& target) {
    const int error =
        ::link(m_name.constData(), QFile::encodeName(target).constData()) == 0 ? 0 : errno;
    remove();
    return error;
}

void SyncedTemporaryFile::remove() {
    if (!m_name.isEmpty()) {
        ::unlink(m_name.constData());
        m_name.clear();
    }
}
