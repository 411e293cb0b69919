#pragma once

#include "model/Preferences.h"

#include <QSettings>

// The standard user defaults: an INI file of organisation and application "Dozel" in the user's
// configuration folder. Every write is flushed at once, so a crash loses nothing.
class SettingsPreferences final : public Preferences {
public:
    SettingsPreferences();
    // A store on an INI file of its own (tests, tools).
    explicit SettingsPreferences(const QString& iniPath);

    std::optional<QByteArray> data(const QString& key) const override;
    std::optional<QString> string(const QString& key) const override;
    void setData(const QString& key, const QByteArray& value) override;
    void setString(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    mutable QSettings settings;
};
