#pragma once

#include <QString>

// Why the user-defaults store could not read its file, or could not write a change to it.
struct PreferencesFailure {
    enum class Cause {
        notRegularFile, // a FIFO, a device or a folder where the file should be
        tooLarge,       // larger than any file of ours
        system,         // the system refused: see `code`
    };
    Cause cause = Cause::system;
    int code = 0; // the errno value, for `system`
    QString path;

    bool operator==(const PreferencesFailure&) const = default;
};
