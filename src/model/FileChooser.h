#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the open panel asks the user for.
struct FileChooserRequest {
    enum class Kind {
        file,   // one existing file of the listed MIME types
        folder, // one existing folder
    };

    Kind kind = Kind::file;
    QStringList mimeTypes; // for files only
    QString message;       // the explanation shown in the panel
    QString prompt;        // the title of the default button
};

// The platform's open panel. `choose` shows it without blocking and calls `done` once, later,
// with the chosen path or with none when the user cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;

    virtual void choose(const FileChooserRequest& request,
                        std::function<void(std::optional<QString> path)> done) = 0;
};
