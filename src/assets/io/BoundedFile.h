#pragma once

#include "assets/io/FileDescriptor.h"
#include "assets/io/FileError.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <utility>

// Reads one file from outside (a pack frame, a manifest, a photo, a catalog document) without
// ever reading more than its limit plus one byte, and without hanging: a FIFO, a device or a
// folder is refused before anything is read from it. Links are refused unless the caller asks
// for them to be followed (a file the user picked by hand).
namespace BoundedFile {

enum class Links { refuse, follow };

struct Error {
    enum class Kind {
        notPlainFile, // a link, a folder or anything but a regular file, seen before opening
        cannotOpen,   // the file could not be opened without following a link
        notRegular,   // what was opened is not a regular file (it changed under us)
        tooLarge,     // more than the limit
        system,       // the file's attributes or its content could not be read: see `file`
    };
    Kind kind = Kind::system;
    FileError file;

    bool operator==(const Error&) const = default;
};

// Reads `path` whole when it holds at most `limit` bytes.
std::expected<QByteArray, Error> read(const QString& path, qint64 limit,
                                      Links links = Links::refuse);

// An open folder whose entries are read by name. The folder itself may be reached through a
// link; its entries never are, and a name is only ever one path component, so nothing outside
// the folder can be reached, even if the path is renamed or replaced meanwhile.
class Folder {
public:
    static std::expected<Folder, Error> open(const QString& path);

    const QString& path() const { return folderPath; }
    QString pathOf(const QString& name) const;

    // Reads the entry `name` when it is a regular file of at most `limit` bytes.
    std::expected<QByteArray, Error> read(const QString& name, qint64 limit) const;

private:
    Folder(FileDescriptor fd, QString path)
        : fd(std::move(fd))
        , folderPath(std::move(path)) {}

    FileDescriptor fd;
    QString folderPath;
};

} // namespace BoundedFile
