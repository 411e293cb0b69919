#pragma once

#include <QString>

// A failure with a numeric code in a named domain ("Dozel.Photo", "Dozel.Cutout", ...), carrying
// the text shown to the user. Fallible functions return std::expected<T, DozelError> or a typed
// error enumeration of their own.
struct DozelError {
    QString domain;
    int code = 0;
    QString message;

    bool operator==(const DozelError&) const = default;
};
