#pragma once

#include "assets/io/FileError.h"
#include "core/DozelError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>
#include <variant>

// The "--remove-background <input image> <new output.png>" mode: cuts the animal out of a photo
// file into a new PNG without ever touching the input or any existing file.
namespace CutoutCommand {

inline constexpr char option[] = "--remove-background";
inline const QString errorDomain = QStringLiteral("Dozel.Cutout");
inline constexpr int usageCode = 3;
inline constexpr int sameFileCode = 2;
// A refused publishing link is reported in this domain with the system's error number.
inline const QString posixDomain = QStringLiteral("POSIX");

struct Paths {
    QString input;  // absolute, links not resolved
    QString output; // absolute, links not resolved

    bool operator==(const Paths&) const = default;
};

// Takes the two paths after the first "--remove-background" of the process's arguments; none
// when the option is absent. Fails with code 3 when the two are missing or look like options,
// and with code 2 when the output is the input: the same path once links are resolved, or the
// same file under another name (a hard link).
std::expected<std::optional<Paths>, DozelError> paths(const QStringList& arguments);

using PublishFailure = std::variant<FileError, DozelError>;

// Makes the output file appear complete in one step: the bytes go into a new temporary file
// beside it (created exclusively, never through a link), which is then hard-linked to the output
// name; the link fails rather than replace anything already there. The temporary file is gone
// on every way out.
std::expected<void, PublishFailure> publish(const QByteArray& png, const QString& output);

// A failure of the mode, ready for standard error.
struct Failure {
    QString description;
    std::optional<QString> engineDetail; // only for a failure of the segmentation engine

    // "Background removal failed: …" and, for an engine failure, "Engine detail: …", each
    // ending in a line break, in the interface language.
    QString standardErrorText() const;
};

// The whole mode: the paths, reading the photo, the cutout and publishing. Answers the line
// for standard output (without its line break) on success.
std::expected<QString, Failure> run(const QStringList& arguments);

} // namespace CutoutCommand
