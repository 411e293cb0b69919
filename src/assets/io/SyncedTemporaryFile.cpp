/*
 * Puts the bytes into a freshly named file in the target's folder and syncs it before handing back
 * an object that owns the name. The caller then finishes with either the rename or the link step.
 * Ownership lives in `m_name` alone: while it is set, the destructor unlinks that file, and
 * clearing it gives the file up. Sharing the target's folder normally keeps both names on one file
 * system, which rename and link need.
 */
#include "assets/io/SyncedTemporaryFile.h"

#include "assets/io/WriteAll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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
    // From here the object owns the name, so a return on failure also unlinks the partial file.
    SyncedTemporaryFile file(name);
    int error = writeAll(fd, bytes.constData(), std::size_t(bytes.size()));
    if (error == 0 && ::fsync(fd) != 0) {
        // Saved at once, because the close below may overwrite errno.
        error = errno;
    }
    // A failed close can be the first report of a write that did not reach the disk.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        return std::unexpected(FileError{error, target});
    }
    // Moved out, which empties the local's name; otherwise its destructor would unlink the file
    // just written.
    return file;
}

int SyncedTemporaryFile::removeLeftovers(const QString& target, const QString& prefix) {
    const QString folder = QFileInfo(target).path();
    const QString suffix = QStringLiteral(".tmp");
    int removed = 0;
    // Hidden files are listed because a prefix may begin with a dot. A folder that can't be read
    // gives an empty list, so the answer is 0.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        // With a prefix of 3 characters, a name of 43 leaves 43 - 3 - 4 = 36, the length of a UUID
        // without braces. The length is checked as well because fromString also accepts the braced
        // form.
        const QString middle = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (middle.size() != 36 || QUuid::fromString(middle).isNull())
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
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
    // The old name is gone after the rename. On failure it is kept, so the destructor still
    // removes the file.
    m_name.clear();
    return 0;
}

int SyncedTemporaryFile::linkAs(const QString& target) {
    const int error =
        ::link(m_name.constData(), QFile::encodeName(target).constData()) == 0 ? 0 : errno;
    // A successful link gave the same file a second name, so dropping the first leaves the target
    // whole. errno was read before this, as unlink may change it.
    remove();
    return error;
}

void SyncedTemporaryFile::remove() {
    if (!m_name.isEmpty()) {
        ::unlink(m_name.constData());
        m_name.clear();
    }
}
