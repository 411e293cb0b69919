/*
 * Loads and saves the selection file, and puts a selection into a consistent state on both ways.
 * load reads a bounded number of bytes, parses them and normalizes the result; save normalizes,
 * serializes, checks the same size limit and then replaces the file. Failures from the file, JSON,
 * photo and pack layers travel in one variant, which describe turns into text.
 */
#include "assets/selection/AnimalStore.h"

#include "assets/io/AtomicFile.h"
#include "assets/io/BoundedFile.h"
#include "localization/L10n.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

QString describe(const AnimalStoreError& error) {
    // One overload per kind of error: an alternative that none of them accepts stops the build
    // instead of going unnoticed.
    struct Describer {
        QString operator()(const FileError& failure) const { return failure.description(); }
        QString operator()(const JsonError& failure) const { return failure.description(); }
        QString operator()(PhotoError failure) const { return description(failure); }
        QString operator()(const PackError& failure) const { return failure.description(); }
    };
    return std::visit(Describer{}, error);
}

AnimalSelection AnimalStore::normalized(AnimalSelection selection) {
    // The finite test comes first because clamp would let NaN through. So 2.0 becomes 1.1 and 0.2
    // becomes 0.65, while NaN and infinity become 1.0.
    selection.scale = std::isfinite(selection.scale) ? std::clamp(selection.scale, 0.65, 1.1) : 1.0;
    // The order matters: without a photo the cutout goes, and without a cutout its flag goes, so a
    // lone cutout with useCutout set loses both in one pass.
    if (!selection.png) {
        selection.cutoutPNG.reset();
    }
    if (!selection.cutoutPNG) {
        selection.useCutout = false;
    }
    if (!selection.animation) {
        selection.useAnimation = false;
    }
    return selection;
}

std::expected<AnimalSelection, AnimalStoreError> AnimalStore::load() const {
    // Links are followed, as for any file of the user's; a FIFO or a folder in its place is
    // refused without waiting on it.
    const auto bytes = BoundedFile::read(filePath, maximumBytes, BoundedFile::Links::follow);
    if (!bytes) {
        const BoundedFile::Error& error = bytes.error();
        switch (error.kind) {
        case BoundedFile::Error::Kind::tooLarge:
            return std::unexpected(PhotoError::tooLarge);
        case BoundedFile::Error::Kind::notPlainFile:
        case BoundedFile::Error::Kind::notRegular:
            return std::unexpected(FileError{EINVAL, filePath});
        case BoundedFile::Error::Kind::cannotOpen:
        case BoundedFile::Error::Kind::system:
            break;
        }
        // Only a missing file counts as an empty choice. Other failures are reported, so that an
        // unreadable file is not taken for a fresh start.
        if (error.file.code == ENOENT) {
            return AnimalSelection{}; // nothing chosen yet; nothing is created
        }
        return std::unexpected(error.file);
    }
    auto selection = AnimalSelection::fromJson(*bytes);
    if (!selection) {
        return std::unexpected(selection.error());
    }
    return normalized(std::move(*selection));
}

void AnimalStore::removeUnfinishedSaves() const {
    AtomicFile::removeLeftovers(filePath);
}

std::expected<void, AnimalStoreError> AnimalStore::save(const AnimalSelection& selection) const {
    const QString folder = QFileInfo(filePath).path();
    std::error_code created;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), created);
    if (created) {
        return std::unexpected(FileError{created.value(), folder});
    }
    const QByteArray json = normalized(selection).toJson();
    // The limit is the one load reads with, so a selection too large to be loaded again is not
    // written. The check comes before the replacement, and a refused save leaves the earlier file
    // alone.
    if (json.size() > maximumBytes) {
        return std::unexpected(PackError::invalid(L10n::text("保存内容超过 60 MB")));
    }
    if (auto replaced = AtomicFile::replace(filePath, json); !replaced) {
        return std::unexpected(replaced.error());
    }
    return {};
}
