#pragma once

#include <QString>

// A document that is not JSON, or not the JSON shape a record expects (a missing key, a value of
// the wrong kind). Like a file error it is shown by its own description.
struct JsonError {
    QString detail;

    QString description() const { return detail; }

    bool operator==(const JsonError&) const = default;
};
