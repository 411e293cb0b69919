/*
 * Wraps POSIX calls so that whole folder trees can be created, moved and removed without following
 * links inside them. The tree walks work relative to open folder descriptors, list the names first
 * and then examine each without following it. Inner helpers return 0 or an errno value; the public
 * functions turn that into a FileError with a path. moveFolder ties the parts together: it tries a
 * rename and falls back to copying, syncing and removing.
 */
#include "assets/catalog/CatCatalogFiles.h"

#include "assets/io/FileDescriptor.h"
#include "assets/io/WriteAll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace CatCatalogFiles {
namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The default argument is read at each call, so call this before anything else can change errno.
std::unexpected<FileError> failure(const QString& path, int errorNumber = errno) {
    return std::unexpected(FileError{errorNumber, path});
}

// The names inside the folder open at `folder`, "." and ".." left out.
std::expected<std::vector<QByteArray>, int> namesIn(int folder) {
    // closedir closes the descriptor it was given, so a duplicate is handed over and the caller's
    // stays open. Both share one read position, so a second listing through the same `folder`
    // would start where the first ended.
    const int listing = ::dup(folder);
    if (listing < 0)
        return std::unexpected(errno);
    DIR* directory = ::fdopendir(listing);
    if (!directory) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(listing);
        return std::unexpected(error);
    }
    std::vector<QByteArray> names;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(directory);
    if (error != 0)
        return std::unexpected(error);
    return names;
}

// Removes everything inside the folder open at `folder`; returns 0 or the first errno.
int removeContents(int folder) {
    // The names are gathered before anything is deleted, as changing a folder while reading it may
    // make readdir miss entries.
    auto names = namesIn(folder);
    if (!names)
        return names.error();
    for (const QByteArray& name : *names) {
        struct stat info;
        // A link to a folder is reported as a link here, so it is unlinked below and its target
        // stays untouched.
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (S_ISDIR(info.st_mode)) {
            FileDescriptor child(::openat(folder, name.constData(),
                                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!child.isValid())
                return errno;
            // The child must be emptied first, since AT_REMOVEDIR accepts only an empty folder.
            // Each level of nesting keeps one descriptor open.
            if (const int error = removeContents(child.get()))
                return error;
            if (::unlinkat(folder, name.constData(), AT_REMOVEDIR) != 0)
                return errno;
        } else if (::unlinkat(folder, name.constData(), 0) != 0) {
            return errno;
        }
    }
    return 0;
}

// Copies the regular file `name` from `from` into `to` as a new file, synced to disk.
int copyFile(int from, int to, const QByteArray& name) {
    FileDescriptor source(::openat(from, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.isValid())
        return errno;
    // O_EXCL makes an existing name fail instead of being overwritten. The mode is 0644 less the
    // umask, whatever the source had.
    FileDescriptor target(
        ::openat(to, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!target.isValid())
        return errno;
    std::vector<char> buffer(65'536);
    for (;;) {
        // A file of 150,000 bytes can arrive as 65,536, 65,536 and 18,928 bytes, then 0 for the
        // end. Only the bytes actually read are written.
        const ssize_t count = ::read(source.get(), buffer.data(), buffer.size());
        if (count < 0) {
            // A signal interrupted the read before any data came; nothing is lost by trying again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (count == 0)
            break;
        if (const int error = writeAll(target.get(), buffer.data(), size_t(count)))
            return error;
    }
    return ::fsync(target.get()) == 0 ? 0 : errno;
}

// Copies the contents of the folder open at `from` into the empty folder open at `to`: regular
// files and folders only, with fresh permissions.
int copyContents(int from, int to) {
    auto names = namesIn(from);
    if (!names)
        return names.error();
    for (const QByteArray& name : *names) {
        struct stat info;
        if (::fstatat(from, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (S_ISREG(info.st_mode)) {
            if (const int error = copyFile(from, to, name))
                return error;
        } else if (S_ISDIR(info.st_mode)) {
            if (::mkdirat(to, name.constData(), 0755) != 0)
                return errno;
            FileDescriptor source(
                ::openat(from, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            FileDescriptor target(
                ::openat(to, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!source.isValid() || !target.isValid())
                return errno;
            if (const int error = copyContents(source.get(), target.get()))
                return error;
        } else {
            // Only a pack's own files are moved; anything else is not ours to copy.
            return EPERM;
        }
    }
    // Syncs the folder's own list of names. Subfolders have done the same inside the recursion, so
    // a parent is synced after its contents.
    return ::fsync(to) == 0 ? 0 : errno;
}

} // namespace

// Also false when the path cannot be examined, for example for lack of permission; a dangling link
// counts as existing.
bool exists(const QString& path) {
    struct stat info;
    return ::lstat(native(path).constData(), &info) == 0;
}

bool isFolder(const QString& path) {
    struct stat info;
    return ::lstat(native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::expected<void, FileError> makeFolder(const QString& path, unsigned mode) {
    if (::mkdir(native(path).constData(), mode_t(mode)) != 0)
        return failure(path);
    return {};
}

std::expected<void, FileError> makeFolders(const QString& path) {
    if (isFolder(path))
        return {};
    const QString parent = QFileInfo(path).dir().path();
    // Climbs until a parent exists, then creates downwards: for a/b/c with only a present, b is
    // made first and then c. The comparison with `path` stops the climb at a path that is its own
    // parent.
    if (parent != path && !exists(parent)) {
        if (auto made = makeFolders(parent); !made)
            return made;
    }
    // Something else may have created the folder since the first check, which is fine; a file or a
    // link of that name is not.
    if (::mkdir(native(path).constData(), 0755) != 0 && !(errno == EEXIST && isFolder(path)))
        return failure(path);
    return {};
}

// A missing path is a failure, not a success. Removal stops at the first error, so part of the
// tree may already be gone.
std::expected<void, FileError> removeTree(const QString& path) {
    const QByteArray name = native(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0)
        return failure(path);
    if (!S_ISDIR(info.st_mode)) {
        if (::unlink(name.constData()) != 0)
            return failure(path);
        return {};
    }
    FileDescriptor folder(
        ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isValid())
        return failure(path);
    // The error is passed on explicitly, because errno may have changed since it was returned.
    if (const int error = removeContents(folder.get()))
        return failure(path, error);
    if (::rmdir(name.constData()) != 0)
        return failure(path);
    return {};
}

// A failed rename names the path it failed on: the source when that is what is missing (a
// staged folder that vanished), the destination otherwise.
namespace {
std::unexpected<FileError> renameFailure(const QString& source, const QString& destination) {
    // Saved before exists() makes another system call. ENOENT with the source still present points
    // at the destination, such as a missing parent folder.
    const int error = errno;
    return failure(error == ENOENT && !exists(source) ? source : destination, error);
}
} // namespace

std::expected<void, FileError> rename(const QString& source, const QString& destination) {
    if (::rename(native(source).constData(), native(destination).constData()) != 0)
        return renameFailure(source, destination);
    return {};
}

std::expected<void, FileError> moveFolder(const QString& source, const QString& destination) {
    if (::rename(native(source).constData(), native(destination).constData()) == 0)
        return {};
    // Only EXDEV, a rename across file systems, leads to the copy; other errors are final.
    if (errno != EXDEV)
        return renameFailure(source, destination);

    // Another file system (a temporary folder in memory, for one): copy, then drop the source.
    if (auto made = makeFolder(destination, 0755); !made)
        return made;
    // Callers pass the error as a value, so the clean-up cannot overwrite it. It runs only after
    // this call made the destination itself, so no earlier folder is deleted.
    const auto abandon = [&](const QString& path, int error) {
        (void)removeTree(destination);
        return failure(path, error);
    };
    FileDescriptor from(
        ::open(native(source).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!from.isValid())
        return abandon(source, errno);
    FileDescriptor to(
        ::open(native(destination).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!to.isValid())
        return abandon(destination, errno);
    if (const int error = copyContents(from.get(), to.get()))
        return abandon(destination, error);
    // The new folder's entry in its parent must be on disk too before the source is gone.
    FileDescriptor parent(::open(native(QFileInfo(destination).dir().path()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Best effort: a failure here does not undo the finished copy.
    if (parent.isValid())
        (void)::fsync(parent.get());
    (void)removeTree(source);
    // Success even if the source could not be fully removed, as the destination is complete.
    return {};
}

} // namespace CatCatalogFiles
