#pragma once

#include <QString>

// A failure of the operating system on one file (missing, unreadable, ...). It reaches the user
// as the system's own wording, not as one of our translated texts.
struct FileError {
    int code = 0; // the errno value
    QString path;

    QString description() const;

    bool operator==(const FileError&) const = default;
};
