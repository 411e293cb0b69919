#pragma once

#include "assets/io/FileError.h"
#include "assets/io/JsonError.h"
#include "assets/pack/PackError.h"
#include "assets/photo/PhotoError.h"
#include "assets/selection/AnimalSelection.h"

#include <QString>

#include <expected>
#include <variant>

// Loading can fail on the file system, on an oversized file (PhotoError::tooLarge) or on a
// document that is not a selection; saving on the file system or on an oversized record
// (PackError with the "more than 60 MB" reason).
using AnimalStoreError = std::variant<FileError, JsonError, PhotoError, PackError>;

QString describe(const AnimalStoreError& error);

// Reads and writes the selection file. Holds only its location: no cache, no open file.
class AnimalStore {
public:
    static constexpr qint64 maximumBytes = 62'914'560; // the encoded file, reading and writing

    explicit AnimalStore(QString path)
        : filePath(std::move(path)) {}

    const QString& path() const { return filePath; }

    // The stored selection, repaired; the default selection when there is no file. Never reads
    // more than the limit (plus one byte to tell a larger file), however large the file is or
    // grows while it is read.
    std::expected<AnimalSelection, AnimalStoreError> load() const;

    // Repairs, encodes and writes the selection in one atomic step: a reader finds the old file
    // or the new one, never part of one, and a failed save leaves the old file as it was. The
    // file's folder is created when missing.
    std::expected<void, AnimalStoreError> save(const AnimalSelection& selection) const;

    // Removes the temporary files of saves that never finished (the process was killed in the
    // middle); only the one instance that owns the file may call it, at start-up.
    void removeUnfinishedSaves() const;

    // The repairs applied on every load and save: the scale into 0.65...1.1 (1.0 when not
    // finite), no cutout without a photo, no cutout or pack shown without one stored.
    static AnimalSelection normalized(AnimalSelection selection);

private:
    QString filePath;
};
