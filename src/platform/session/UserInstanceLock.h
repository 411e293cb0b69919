#pragma once

#include "platform/session/SingleInstance.h"

#include <QString>

// This user's one Dozel where no session bus can tell: an exclusive lock on a file of the user's
// own, in XDG_RUNTIME_DIR, else in Dozel's configuration folder. The kernel drops the lock when
// the process ends, however it ends, so a crashed Dozel never locks the next one out. Its holder
// can't be asked for anything: a later launch only learns that it runs.
class UserInstanceLock final : public SingleInstance {
public:
    // The lock file at its standard place.
    UserInstanceLock();
    explicit UserInstanceLock(QString path);
    ~UserInstanceLock() override;

    UserInstanceLock(const UserInstanceLock&) = delete;
    UserInstanceLock& operator=(const UserInstanceLock&) = delete;

    // XDG_RUNTIME_DIR's lock when that names a folder of this user's, else the one in the
    // configuration folder.
    static QString standardPath();
    const QString& path() const { return path_; }

    // `first` while this process holds the lock, `held` while another does; `alone` when the
    // file can't be made or locked (a read-only folder, a file system without locks), since a
    // lock that can't exist must not keep the person from their Dozel.
    Claim claim(std::function<void()> showSettings) override;

private:
    QString path_;
    int descriptor_ = -1;
};
