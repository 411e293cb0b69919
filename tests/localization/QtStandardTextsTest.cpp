/*
 * Checks that Qt's own texts, such as those of its file dialog, follow the chosen language. One
 * test looks for the catalog files on disk; the other switches one QtStandardTexts through several
 * languages and then destroys it.
 */
#include "localization/QtStandardTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

#include <gtest/gtest.h>

namespace {

// Context and source text must both match Qt's catalog entry, since translate returns the source
// text when it finds no translation.
QString lookIn() {
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

// A wrong file name for one language would silently leave Qt's dialogs in English there.
TEST(QtStandardTextsTest, EveryTranslatedLanguageHasItsQtCatalog) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const AppLanguage language : allAppLanguages) {
        const QString file = QtStandardTexts::catalogFile(language);
        // Qt's source texts are already English, so there is no catalog to name.
        if (language == AppLanguage::english) {
            EXPECT_TRUE(file.isEmpty());
            continue;
        }
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + file)) << file.toStdString();
    }
}

TEST(QtStandardTextsTest, QtTextsFollowTheLanguageAndEndWithTheirOwner) {
    int argc = 1;
    char name[] = "dozel_localization_tests";
    char* argv[] = {name, nullptr};
    // Must exist before the translators are used and outlive them; it also keeps references to
    // argc and argv.
    QCoreApplication application(argc, argv);
    {
        QtStandardTexts texts;
        ASSERT_TRUE(texts.use(AppLanguage::german));
        EXPECT_EQ(lookIn(), QStringLiteral("Suchen in:"));
        ASSERT_TRUE(texts.use(AppLanguage::japanese));
        EXPECT_NE(lookIn(), QStringLiteral("Suchen in:"));
        EXPECT_NE(lookIn(), QStringLiteral("Look in:"));
        // False means no catalog is in use, and the Japanese one must be gone too.
        EXPECT_FALSE(texts.use(AppLanguage::english));
        EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
        // Leaves a translation active at the end of the scope, so that the English text afterwards
        // shows the destructor removed it.
        ASSERT_TRUE(texts.use(AppLanguage::russian));
    }
    EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
}

} // namespace
