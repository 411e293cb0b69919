#include "model/SettingsPreferences.h"

SettingsPreferences::SettingsPreferences()
    : settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Dozel"),
               QStringLiteral("Dozel")) {}

SettingsPreferences::SettingsPreferences(const QString& iniPath)
    : settings(iniPath, QSettings::IniFormat) {}

std::optional<QByteArray> SettingsPreferences::data(const QString& key) const {
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<QString> SettingsPreferences::string(const QString& key) const {
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void SettingsPreferences::setData(const QString& key, const QByteArray& value) {
    settings.setValue(key, value);
    settings.sync();
}

void SettingsPreferences::setString(const QString& key, const QString& value) {
    settings.setValue(key, value);
    settings.sync();
}

void SettingsPreferences::remove(const QString& key) {
    settings.remove(key);
    settings.sync();
}
