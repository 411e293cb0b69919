#pragma once

#include "assets/io/FileError.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <sys/types.h>
#include <utility>

// The first half of every safe file write: the bytes in a new file of our own beside the
// target, synced to disk, ready to take the target's name in one step (renamed over it to
// replace it, linked to it to refuse replacing). The file is removed when this goes unless it
// took the name by renaming, so no way out leaves it behind.
class SyncedTemporaryFile {
public:
    // Creates the file exclusively and never through a link, so it never writes through a file
    // or link that happens to be there: in the folder of `target`, named `prefix`, a fresh UUID
    // and ".tmp", with the permissions `mode` less the umask. A failure is reported on `target`:
    // the temporary file is ours, not the caller's to know, and what fails on it (a missing
    // folder, a full disk) fails on the target as well.
    static std::expected<SyncedTemporaryFile, FileError>
    write(const QString& target, const QString& prefix, const QByteArray& bytes, mode_t mode);

    // Removes what a process killed in the middle of a write left beside `target`: plain files
    // named exactly as `write` names them with this prefix (the prefix, a UUID, ".tmp"). Nothing
    // else is touched, not even a link of that name. Answers how many went.
    static int removeLeftovers(const QString& target, const QString& prefix);

    SyncedTemporaryFile(SyncedTemporaryFile&& other) noexcept;
    SyncedTemporaryFile& operator=(SyncedTemporaryFile&&) = delete;
    SyncedTemporaryFile(const SyncedTemporaryFile&) = delete;
    SyncedTemporaryFile& operator=(const SyncedTemporaryFile&) = delete;
    ~SyncedTemporaryFile();

    // Renames the file over `target`, replacing whatever is there. Answers 0 or the errno.
    int renameOver(const QString& target);
    // Links the file to `target`, which fails (EEXIST) rather than replace anything there, even
    // a link to nowhere; the temporary name goes either way. Answers 0 or the errno.
    int linkAs(const QString& target);

private:
    explicit SyncedTemporaryFile(QByteArray name)
        : m_name(std::move(name)) {}
    void remove();

    QByteArray m_name; // empty once nothing of ours is left under it
};
