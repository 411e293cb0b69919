#pragma once

#include "assets/io/FileError.h"
#include "assets/io/JsonError.h"

#include <QString>

#include <variant>

// An animation pack that breaks a rule of the pack format. The reason is already in the
// interface language of the moment the pack was refused.
struct PackError {
    QString reason;

    static PackError invalid(const QString& reason) { return PackError{reason}; }

    // "Invalid animation pack: <reason>", translated.
    QString description() const;

    bool operator==(const PackError&) const = default;
};

// Loading a pack folder can also fail on the file system or on a manifest that is not JSON of
// the right shape; those failures keep their own descriptions.
using PackLoadError = std::variant<PackError, FileError, JsonError>;

QString describe(const PackLoadError& error);
