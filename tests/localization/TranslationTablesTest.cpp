#include "localization/L10n.h"

#include <QRegularExpression>
#include <QSet>

#include <cstring>
#include <gtest/gtest.h>

namespace {

QSet<QString> placeholdersIn(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("\\{\\d+\\}"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

bool containsHanOrKana(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30ff) || (u >= 0x3400 && u <= 0x9fff)) {
            return true;
        }
    }
    return false;
}

TEST(TranslationTablesTest, EnglishKeysAreUnique) {
    QSet<QString> keys;
    for (const TranslationPair& pair : L10n::table(AppLanguage::english)) {
        EXPECT_FALSE(keys.contains(QString::fromUtf8(pair.key))) << pair.key;
        keys.insert(QString::fromUtf8(pair.key));
    }
    EXPECT_FALSE(keys.isEmpty());
}

// Every table must carry every key, in the same order, with a real translation that keeps the
// key's placeholders and line breaks; a missing or pasted text would show up as Chinese.
TEST(TranslationTablesTest, EveryTableTranslatesEveryKey) {
    const auto english = L10n::table(AppLanguage::english);
    for (const AppLanguage language :
         {AppLanguage::english, AppLanguage::german, AppLanguage::french, AppLanguage::spanish,
          AppLanguage::brazilianPortuguese}) {
        const std::string tag = toRaw(language).toStdString();
        const auto table = L10n::table(language);
        ASSERT_EQ(table.size(), english.size()) << tag;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const TranslationPair& pair = table[i];
            ASSERT_STREQ(pair.key, english[i].key) << tag << " row " << i + 1;
            const QString key = QString::fromUtf8(pair.key);
            const QString text = QString::fromUtf8(pair.text);
            EXPECT_FALSE(text.trimmed().isEmpty()) << tag << ": " << pair.key;
            EXPECT_EQ(placeholdersIn(text), placeholdersIn(key)) << tag << ": " << pair.text;
            EXPECT_EQ(text.count(u'\n'), key.count(u'\n')) << tag << ": " << pair.text;
            EXPECT_EQ(text, text.trimmed()) << tag << ": " << pair.text;
            if (language != AppLanguage::traditionalChinese) {
                EXPECT_NE(text, key) << tag << ": " << pair.key;
            }
            if (language != AppLanguage::traditionalChinese && language != AppLanguage::japanese) {
                EXPECT_FALSE(containsHanOrKana(text)) << tag << ": " << pair.text;
            }
        }
    }
}

} // namespace
