// The INI-backed user defaults keep the kind of every value across a restart, so the settings
// data never reads back as a language text or the other way round.
#include "model/SettingsPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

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

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// A FIFO, a folder or an oversized file where the settings file should be is refused without
// being waited on or read, and never written over: the store reads as empty and every write
// fails with the reason the file could not be read.
TEST(SettingsPreferences, RefuseAFileTheyCannotReadAndNeverWriteOverIt) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath("fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString directory = folder.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(directory));
    const QString oversized = folder.filePath("oversized.ini");
    {
        QFile file(oversized);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\ndozel.language.v1=fr\n");
        ASSERT_TRUE(file.resize(SettingsPreferences::maximumBytes + 1));
    }
    const QString linkToFifo = folder.filePath("link.ini");
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    using Cause = PreferencesFailure::Cause;
    const struct {
        QString path;
        Cause cause;
    } cases[] = {
        {fifo, Cause::notRegularFile},
        {directory, Cause::notRegularFile},
        {linkToFifo, Cause::notRegularFile},
        {oversized, Cause::tooLarge},
    };
    const QByteArray oversizedBefore = contentOf(oversized);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        SettingsPreferences store(c.path);
        const PreferencesFailure expected{c.cause, 0, c.path};
        EXPECT_EQ(store.readFailure(), expected);
        EXPECT_FALSE(store.string("dozel.language.v1"));
        const auto written = store.setString("dozel.language.v1", "de");
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error(), expected);
        EXPECT_FALSE(store.remove("dozel.language.v1").has_value());
    }
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(QFileInfo(directory).isDir());
    EXPECT_EQ(contentOf(oversized), oversizedBefore);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "only the oversized file and the link: no temporary left";
}

// A write that cannot reach the disk says why; the next one that can carries it too.
TEST(SettingsPreferences, SayWhyAWriteFailedAndCatchUpOnTheNextOne) {
    QTemporaryDir folder;
    const QString blocker = folder.filePath("config");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // a file where the folder belongs
    }
    const QString path = blocker + "/Dozel/Dozel.ini";
    SettingsPreferences store(path);
    EXPECT_FALSE(store.readFailure());
    const auto refused = store.setString("dozel.language.v1", "ja");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().cause, PreferencesFailure::Cause::system);
    EXPECT_NE(refused.error().code, 0);
    EXPECT_EQ(store.string("dozel.language.v1"), "ja") << "this run still sees the change";

    ASSERT_TRUE(QFile::remove(blocker));
    EXPECT_TRUE(store.setData("dozel.settings.v1", "{}").has_value());
    SettingsPreferences reader(path);
    EXPECT_EQ(reader.string("dozel.language.v1"), "ja");
    EXPECT_EQ(reader.data("dozel.settings.v1"), "{}");
}

// A file QSettings wrote itself (an earlier version, or by hand) reads the same.
TEST(SettingsPreferences, ReadWhatQSettingsWrote) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Dozel.ini");
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("dozel.settings.v1", QByteArray(R"({"workSeconds":900})"));
        settings.setValue("dozel.language.v1", "ko");
    }
    SettingsPreferences store(path);
    EXPECT_FALSE(store.readFailure());
    EXPECT_EQ(store.data("dozel.settings.v1"), R"({"workSeconds":900})");
    EXPECT_EQ(store.string("dozel.language.v1"), "ko");
    ASSERT_TRUE(store.remove("dozel.language.v1").has_value());
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("dozel.settings.v1").toByteArray(),
              R"({"workSeconds":900})");
    EXPECT_FALSE(QSettings(path, QSettings::IniFormat).contains("dozel.language.v1"));
}
