/*
 * Compares the translation tables row by row with the English one, which serves as the reference
 * for keys and their order. The small helpers extract placeholders and spot text left in the wrong
 * script. Failures inside a row are mostly EXPECTs, so one run can report many bad rows, but a
 * differing size or key ends the test because later rows would no longer line up.
 */
#include "localization/L10n.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Returns a set, so a translation may reorder or repeat placeholders: "{1}: {0}" matches "{0}
// {1}", but dropping "{1}" does not.
QSet<QString> placeholdersIn(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("\\{\\d+\\}"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

// The ranges hold kana and Han characters. Hangul lies above them, so Korean text passes as long
// as it contains no Han characters.
bool containsHanOrKana(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30ff) || (u >= 0x3400 && u <= 0x9fff)) {
            return true;
        }
    }
    return false;
}

// Characters that exist only in Simplified Chinese: one of them in the Traditional Chinese table
// means a key was pasted instead of translated.
bool containsSimplifiedOnly(const QString& text) {
    static const QString simplifiedOnly = QStringLiteral(
        "这们说设动画图时间载择检测试帧猫无网导录开关显处现应样过还进输读误页长书点击抚噜轮换认"
        "证级发复从将么实际头体请让边务数据压缩线");
    for (const QChar c : text) {
        if (simplifiedOnly.contains(c)) {
            return true;
        }
    }
    return false;
}

// Japanese writes these few texts with the same characters as Simplified Chinese.
bool sharedWithJapanese(const QString& key) {
    static const QSet<QString> shared{"{0} 秒", "停止", "呼吸", "静止"};
    return shared.contains(key);
}

// Uniqueness is checked for English only; the next test requires the other tables to have the same
// keys row for row, which extends it to them.
TEST(TranslationTablesTest, EnglishKeysAreUnique) {
    QSet<QString> keys;
    for (const TranslationPair& pair : L10n::table(AppLanguage::english)) {
        EXPECT_FALSE(keys.contains(QString::fromUtf8(pair.key))) << pair.key;
        keys.insert(QString::fromUtf8(pair.key));
    }
    EXPECT_FALSE(keys.isEmpty());
}

// Every table must carry every key, in the same order, with a real translation that keeps the
// key's placeholders and line breaks.
TEST(TranslationTablesTest, EveryTableTranslatesEveryKey) {
    // English also goes through the loop: its keys then match trivially, but its texts still get
    // the checks below.
    const auto english = L10n::table(AppLanguage::english);
    for (const AppLanguage language : allAppLanguages) {
        if (language == AppLanguage::simplifiedChinese) {
            continue;
        }
        const std::string tag = toRaw(language).toStdString();
        const auto table = L10n::table(language);
        // Has to stop the test, because the loop indexes english with this table's row numbers.
        ASSERT_EQ(table.size(), english.size()) << tag;
        int translatedRows = 0;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const TranslationPair& pair = table[i];
            // One missing or swapped row would shift the ones after it, so the first mismatch ends
            // the test. The reported row counts from 1.
            ASSERT_STREQ(pair.key, english[i].key) << tag << " row " << i + 1;
            const QString key = QString::fromUtf8(pair.key);
            const QString text = QString::fromUtf8(pair.text);
            EXPECT_FALSE(text.trimmed().isEmpty()) << tag << ": " << pair.key;
            EXPECT_EQ(text, text.trimmed()) << tag << ": " << pair.text;
            EXPECT_EQ(placeholdersIn(text), placeholdersIn(key)) << tag << ": " << pair.text;
            EXPECT_EQ(text.count(u'\n'), key.count(u'\n')) << tag << ": " << pair.text;
            // A single row may equal its key, as some Traditional Chinese texts can, but a table
            // in which no row differs is a plain copy.
            translatedRows += text != key ? 1 : 0;
            // An untranslated key shows differently by script: Traditional Chinese shares many
            // characters with the key, Japanese uses Han characters itself, and the remaining
            // languages should contain neither Han nor kana.
            switch (language) {
            case AppLanguage::traditionalChinese:
                EXPECT_FALSE(containsSimplifiedOnly(text)) << tag << ": " << pair.text;
                break;
            case AppLanguage::japanese:
                if (!sharedWithJapanese(key)) {
                    EXPECT_NE(text, key) << tag << ": " << pair.key;
                }
                break;
            default:
                EXPECT_FALSE(containsHanOrKana(text)) << tag << ": " << pair.text;
                break;
            }
        }
        EXPECT_GT(translatedRows, 0) << tag;
    }
}

} // namespace
