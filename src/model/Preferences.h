#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The user-defaults store: the timer settings as JSON data and the chosen language as text.
// A value of another kind under a key reads as absent.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual std::optional<QByteArray> data(const QString& key) const = 0;
    virtual std::optional<QString> string(const QString& key) const = 0;
    virtual void setData(const QString& key, const QByteArray& value) = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};
