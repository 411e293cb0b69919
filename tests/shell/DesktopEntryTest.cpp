/*
 * Checks the desktop entry and its icons as finished files under DOZEL_BINARY_DIR, so they must be
 * produced before these tests run. The entry's lines are compared with fixed texts and with what
 * L10n::text gives for each language in a table, then an external validator reads the whole file.
 * The icons are loaded one size at a time and examined as images.
 */
#include "localization/AppLanguage.h"
#include "localization/L10n.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

const QString entryFolder = QStringLiteral(DOZEL_BINARY_DIR "/desktop-entry");
// Built from entryFolder, so it has to stay below it: these constants are initialised in the order
// they are written.
const QString entryPath = entryFolder + QStringLiteral("/applications/io.dozel.Dozel.desktop");

// An entry that can't be opened gives an empty list, which the caller has to rule out before it
// calls front().
QStringList entryLines() {
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(DesktopEntryTest, NamesTheApplicationInEveryLanguage) {
    const QStringList lines = entryLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), QStringLiteral("[Desktop Entry]"));
    for (const char* line : {"Type=Application", "Name=Dozel", "Icon=io.dozel.Dozel", "Exec=dozel",
                             "Categories=Utility;", "StartupWMClass=Dozel"}) {
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
    }
    const struct {
        const char* suffix;
        AppLanguage language;
    } locales[] = {
        {"", AppLanguage::english},
        {"[zh_CN]", AppLanguage::simplifiedChinese},
        {"[zh_TW]", AppLanguage::traditionalChinese},
        {"[ja]", AppLanguage::japanese},
        {"[ko]", AppLanguage::korean},
        {"[de]", AppLanguage::german},
        {"[fr]", AppLanguage::french},
        {"[es]", AppLanguage::spanish},
        {"[pt_BR]", AppLanguage::brazilianPortuguese},
        {"[ru]", AppLanguage::russian},
    };
    // With the suffix [de] the line looked for starts with GenericName[de]=, with the empty suffix
    // it is plain GenericName=. Whole lines are compared, so a text that differs from L10n in one
    // character fails.
    for (const auto& [suffix, language] : locales) {
        SCOPED_TRACE(suffix);
        EXPECT_TRUE(lines.contains(QStringLiteral("GenericName%1=%2")
                                       .arg(QString::fromLatin1(suffix),
                                            L10n::text(QStringLiteral("休息猫咪"), language))));
        EXPECT_TRUE(
            lines.contains(QStringLiteral("Comment%1=%2")
                               .arg(QString::fromLatin1(suffix),
                                    L10n::text(QStringLiteral("原创桌面休息伙伴"), language))));
    }
    // filter() matches substrings, so this counts the lines that hold Comment anywhere, one for
    // each row of the table. A language added to the entry but not to the table fails here.
    EXPECT_EQ(lines.filter(QStringLiteral("Comment")).size(), 10);
}

// What software centres and menus check before they list the entry: the distribution's own
// validator, which refuses a version of the format it does not know, among much else.
TEST(DesktopEntryTest, PassesTheDesktopFileValidator) {
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {entryPath});
    // This is false also when the program can't be started, hence the package name in the message.
    ASSERT_TRUE(validator.waitForFinished(30'000)) << "desktop-file-validate (desktop-file-utils)";
    const QByteArray said = validator.readAll();
    EXPECT_EQ(validator.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(validator.exitCode(), 0) << said.constData();
    // Hints and warnings count too: the entry should give the validator nothing to say.
    EXPECT_EQ(said, QByteArray()) << said.constData();
}

TEST(DesktopEntryTest, DrawsTheIconAtEveryHicolorSize) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const QImage icon(entryFolder +
                          QStringLiteral("/icons/hicolor/%1x%1/apps/io.dozel.Dozel.png").arg(size));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        // Something is drawn in the middle of the tile.
        EXPECT_GT(qAlpha(icon.pixel(size / 2, size / 2)), 0);
    }
}

} // namespace
