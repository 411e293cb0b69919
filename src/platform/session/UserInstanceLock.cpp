#include "platform/session/UserInstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The runtime folder counts only as the XDG rules have it: an absolute path to a folder that
// belongs to this user (the session manager makes it, private to the user).
bool usableRuntimeFolder(const QByteArray& path) {
    if (path.isEmpty() || !path.startsWith('/'))
        return false;
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid();
}

} // namespace

UserInstanceLock::UserInstanceLock()
    : UserInstanceLock(standardPath()) {}

UserInstanceLock::UserInstanceLock(QString path)
    : path_(std::move(path)) {}

UserInstanceLock::~UserInstanceLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

QString UserInstanceLock::standardPath() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (usableRuntimeFolder(runtime))
        return QDir(QFile::decodeName(runtime)).filePath(QStringLiteral("io.dozel.Dozel.lock"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Dozel/instance.lock"));
}

SingleInstance::Claim UserInstanceLock::claim(std::function<void()>) {
    if (descriptor_ >= 0)
        return Claim::first;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // Never through a link, and never handed on to a program this one starts.
    const int descriptor = ::open(QFile::encodeName(path_).constData(),
                                  O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return Claim::alone;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        descriptor_ = descriptor;
        return Claim::first;
    }
    const int error = errno;
    ::close(descriptor);
    return error == EWOULDBLOCK ? Claim::held : Claim::alone;
}
