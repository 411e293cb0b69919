// The INI-backed user defaults keep the kind of every value across a restart, so the settings
// data never reads back as a language text or the other way round.
#include "model/SettingsPreferences.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SettingsPreferences, KeepDataAndTextApartAcrossARestart) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Dozel.conf"));
    const QString settingsKey = QStringLiteral("dozel.settings.v1");
    const QString languageKey = QStringLiteral("dozel.language.v1");
    const QByteArray json = R"({"workSeconds":600,"breakSeconds":300,"autoRestart":false})";
    {
        SettingsPreferences writer(path);
        writer.setData(settingsKey, json);
        writer.setString(languageKey, QStringLiteral("pt-BR"));
    }

    SettingsPreferences reader(path);
    EXPECT_EQ(reader.data(settingsKey), json);
    EXPECT_EQ(reader.string(languageKey), QStringLiteral("pt-BR"));
    EXPECT_FALSE(reader.string(settingsKey));
    EXPECT_FALSE(reader.data(languageKey));

    reader.remove(languageKey);
    EXPECT_FALSE(SettingsPreferences(path).string(languageKey));
}
