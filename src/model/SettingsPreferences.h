#pragma once

#include "model/Preferences.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// The standard user defaults: the INI file "Dozel/Dozel.ini" in the user's configuration
// folder, in QSettings' format.
//
// The file is read once, when the store is made, and never waited on: a FIFO, a device or a
// folder in its place, or a file larger than any of ours, is refused before anything is read,
// and so is one that cannot be read at all. Such a file is never written over: the store then
// reads as empty and every write fails with the reason it could not be read.
//
// Every write goes to disk at once, in one atomic step (the whole file replaced, synced), and
// answers the system's reason when it does not get there: a read-only folder, a full disk.
// A write that failed is not forgotten: the next one that succeeds carries it too.
class SettingsPreferences final : public Preferences {
public:
    static constexpr qint64 maximumBytes = 1'048'576;

    SettingsPreferences();
    // A store on an INI file of its own (tests, tools).
    explicit SettingsPreferences(QString iniPath);

    static QString standardPath();
    const QString& path() const { return iniPath; }

    std::optional<PreferencesFailure> readFailure() const override { return unreadable; }

    std::optional<QByteArray> data(const QString& key) const override;
    std::optional<QString> string(const QString& key) const override;
    Written setData(const QString& key, const QByteArray& value) override;
    Written setString(const QString& key, const QString& value) override;
    Written remove(const QString& key) override;

    // Removes the temporary files of writes that a killed process never finished; only the one
    // instance that owns the file may call it, at start-up.
    void removeUnfinishedSaves() const;

private:
    Written change(const QString& key, const std::optional<QVariant>& value);

    QString iniPath;
    std::optional<PreferencesFailure> unreadable;
    QVariantMap values;
    // The file as this store wants it on disk: what it read, with every change since.
    QByteArray wanted;
};
