#pragma once

#include "model/PreferencesFailure.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

// The user-defaults store: the timer settings as JSON data and the chosen language as text.
// A value of another kind under a key reads as absent. Every write says whether it reached the
// disk; a store whose file could not be read says why, reads as empty and writes nothing, so
// the values in that file are never replaced by defaults.
class Preferences {
public:
    using Written = std::expected<void, PreferencesFailure>;

    virtual ~Preferences() = default;

    virtual std::optional<PreferencesFailure> readFailure() const { return std::nullopt; }

    virtual std::optional<QByteArray> data(const QString& key) const = 0;
    virtual std::optional<QString> string(const QString& key) const = 0;
    virtual Written setData(const QString& key, const QByteArray& value) = 0;
    virtual Written setString(const QString& key, const QString& value) = 0;
    virtual Written remove(const QString& key) = 0;
};
