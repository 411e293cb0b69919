#include "model/SettingsPreferences.h"

#include "assets/io/AtomicFile.h"
#include "assets/io/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

namespace {

PreferencesFailure systemFailure(int code, const QString& path) {
    return {PreferencesFailure::Cause::system, code, path};
}

// QSettings reads and writes only files, and says no more of a failure than that there was
// one. So it works on a private copy, in a folder of its own, and the real file is written
// here, where the system's reason for a refusal is known.
class Scratch {
public:
    explicit Scratch(const QByteArray& content) {
        if (!folder.isValid())
            return;
        path = folder.filePath(QStringLiteral("Dozel.ini"));
        QFile file(path);
        ok = file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // Runs `use` on the copy; the copy's bytes afterwards, or none when QSettings refused it.
    std::optional<QByteArray> apply(const std::function<void(QSettings&)>& use) const {
        if (!ok)
            return std::nullopt;
        {
            QSettings settings(path, QSettings::IniFormat);
            if (settings.status() != QSettings::NoError)
                return std::nullopt;
            use(settings);
            settings.sync();
            if (settings.status() != QSettings::NoError)
                return std::nullopt;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

private:
    QTemporaryDir folder;
    QString path;
    bool ok = false;
};

} // namespace

SettingsPreferences::SettingsPreferences()
    : SettingsPreferences(standardPath()) {}

SettingsPreferences::SettingsPreferences(QString path)
    : iniPath(std::move(path)) {
    // Links are followed, as for any file of the user's.
    const auto bytes = BoundedFile::read(iniPath, maximumBytes, BoundedFile::Links::follow);
    if (!bytes) {
        const BoundedFile::Error& error = bytes.error();
        switch (error.kind) {
        case BoundedFile::Error::Kind::tooLarge:
            unreadable = PreferencesFailure{PreferencesFailure::Cause::tooLarge, 0, iniPath};
            return;
        case BoundedFile::Error::Kind::notPlainFile:
        case BoundedFile::Error::Kind::notRegular:
            unreadable = PreferencesFailure{PreferencesFailure::Cause::notRegularFile, 0, iniPath};
            return;
        case BoundedFile::Error::Kind::cannotOpen:
        case BoundedFile::Error::Kind::system:
            break;
        }
        // Nothing stored yet (no file, or not even its folder): the defaults, and the first
        // write makes the file.
        if (error.file.code != ENOENT && error.file.code != ENOTDIR)
            unreadable = systemFailure(error.file.code, iniPath);
        return;
    }
    wanted = *bytes;
    const Scratch scratch(wanted);
    const auto read = scratch.apply([this](QSettings& settings) {
        for (const QString& key : settings.allKeys())
            values.insert(key, settings.value(key));
    });
    if (!read) {
        values.clear();
        unreadable = systemFailure(EINVAL, iniPath);
    }
}

QString SettingsPreferences::standardPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Dozel/Dozel.ini");
}

std::optional<QByteArray> SettingsPreferences::data(const QString& key) const {
    const QVariant value = values.value(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<QString> SettingsPreferences::string(const QString& key) const {
    const QVariant value = values.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

Preferences::Written SettingsPreferences::setData(const QString& key, const QByteArray& value) {
    return change(key, QVariant(value));
}

Preferences::Written SettingsPreferences::setString(const QString& key, const QString& value) {
    return change(key, QVariant(value));
}

Preferences::Written SettingsPreferences::remove(const QString& key) {
    return change(key, std::nullopt);
}

Preferences::Written SettingsPreferences::change(const QString& key,
                                                 const std::optional<QVariant>& value) {
    // What this run reads back follows every change, saved or not.
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);
    if (unreadable)
        return std::unexpected(*unreadable);

    const Scratch scratch(wanted);
    const auto changed = scratch.apply([&](QSettings& settings) {
        if (value)
            settings.setValue(key, *value);
        else
            settings.remove(key);
    });
    if (!changed)
        return std::unexpected(systemFailure(EIO, iniPath));
    wanted = *changed;

    const QString folder = QFileInfo(iniPath).path();
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), made);
    if (made)
        return std::unexpected(systemFailure(made.value(), folder));
    if (auto replaced = AtomicFile::replace(iniPath, wanted); !replaced)
        return std::unexpected(systemFailure(replaced.error().code, iniPath));
    return {};
}

void SettingsPreferences::removeUnfinishedSaves() const {
    AtomicFile::removeLeftovers(iniPath);
}
