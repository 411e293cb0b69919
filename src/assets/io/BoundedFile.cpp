/*
 * Reads a regular file into memory under a size limit, either by path or by name inside an open
 * folder. Both routes check the attributes first, then open without blocking, and finish in the
 * same bounded loop, which checks the type again on the descriptor itself. The second check
 * matters because the name may point to something else by the time it is opened.
 */
#include "assets/io/BoundedFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace BoundedFile {
namespace {

constexpr qint64 chunkSize = 65536;

std::unexpected<Error> failure(Error::Kind kind, int code, const QString& path) {
    return std::unexpected(Error{kind, FileError{code, path}});
}

// The check before opening: a link (unless followed) or anything that is not a regular file is
// refused without being opened, so a FIFO is never waited on.
std::expected<void, Error> checkAttributes(int statResult, const struct stat& info,
                                           const QString& path) {
    // Reads errno, so it must be called straight after the stat call, with nothing between that
    // could overwrite it.
    if (statResult != 0)
        return failure(Error::Kind::system, errno, path);
    if (!S_ISREG(info.st_mode))
        return failure(Error::Kind::notPlainFile, 0, path);
    return {};
}

std::expected<QByteArray, Error> readOpen(int fd, qint64 limit, const QString& path) {
    struct stat opened {};
    // Examines what was actually opened, so a swap after the first check is caught before any byte
    // is read.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        return failure(Error::Kind::notRegular, 0, path);

    // One byte past the limit is enough to tell "exactly full" from "too large": a limit of 100
    // reads up to 101 bytes, and the 101st causes the refusal.
    const qint64 wanted = std::max<qint64>(limit, 0) + 1;
    QByteArray bytes;
    // The reported size only guides the reservation; the loop goes by the bytes that really
    // arrive, so a file that grows meanwhile still meets the limit.
    bytes.reserve(std::min<qint64>(wanted, std::max<qint64>(opened.st_size, 0) + 1));
    while (bytes.size() < wanted) {
        const qsizetype before = bytes.size();
        const qint64 step = std::min(wanted - before, chunkSize);
        bytes.resize(before + step);
        const ssize_t got = ::read(fd, bytes.data() + before, static_cast<size_t>(step));
        // Saved at once, since the resize below may change errno.
        const int readErrno = errno;
        // Cuts off the part of the step that was not filled; a failed read counts as 0, which
        // keeps the earlier bytes intact for a retry after EINTR.
        bytes.resize(before + std::max<ssize_t>(got, 0));
        if (got < 0) {
            if (readErrno == EINTR)
                continue;
            return failure(Error::Kind::system, readErrno, path);
        }
        if (got == 0)
            break;
    }
    if (bytes.size() > limit)
        return failure(Error::Kind::tooLarge, EFBIG, path);
    return bytes;
}

// O_NONBLOCK: should the file be swapped for a FIFO after the attribute check, opening it still
// returns at once instead of waiting for a writer.
constexpr int readFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

} // namespace

std::expected<QByteArray, Error> read(const QString& path, qint64 limit, Links links) {
    const QByteArray native = QFile::encodeName(path);
    const bool follow = links == Links::follow;
    struct stat info {};
    // lstat describes the link itself, which then fails the regular-file check.
    const int statResult =
        follow ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info);
    if (auto checked = checkAttributes(statResult, info, path); !checked)
        return std::unexpected(checked.error());

    // O_NOFOLLOW makes the open fail if a link has taken the file's place since the check.
    const FileDescriptor file(::open(native.constData(), readFlags | (follow ? 0 : O_NOFOLLOW)));
    if (!file.isValid())
        return failure(Error::Kind::cannotOpen, errno, path);
    return readOpen(file.get(), limit, path);
}

std::expected<Folder, Error> Folder::open(const QString& path) {
    // O_DIRECTORY refuses anything but a folder, while a link leading to one is followed.
    FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
    if (!fd.isValid())
        return failure(Error::Kind::system, errno, path);
    return Folder(std::move(fd), path);
}

QString Folder::pathOf(const QString& name) const {
    return QDir(folderPath).filePath(name);
}

std::expected<QByteArray, Error> Folder::read(const QString& name, qint64 limit) const {
    const QString path = pathOf(name);
    const QByteArray native = QFile::encodeName(name);
    // One plain path component: no way up, no way down, no NUL cutting the name short.
    if (native.isEmpty() || native.contains('/') || native.contains('\0') || native == "." ||
        native == "..")
        return failure(Error::Kind::cannotOpen, EINVAL, path);
    struct stat info {};
    // Resolved against the open descriptor rather than the stored path, which serves only to name
    // the file in errors.
    const int statResult = ::fstatat(fd.get(), native.constData(), &info, AT_SYMLINK_NOFOLLOW);
    if (auto checked = checkAttributes(statResult, info, path); !checked)
        return std::unexpected(checked.error());

    const FileDescriptor file(::openat(fd.get(), native.constData(), readFlags | O_NOFOLLOW));
    if (!file.isValid())
        return failure(Error::Kind::cannotOpen, errno, path);
    return readOpen(file.get(), limit, path);
}

} // namespace BoundedFile
