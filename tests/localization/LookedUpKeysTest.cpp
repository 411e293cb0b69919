// Every text the code looks up is in every language's table. The tables are only compared with
// each other elsewhere, so a key written in the code but never added to them would show its
// Simplified Chinese wording in every language.
//
// The keys are collected from the sources rather than from the lookups: a key reaches
// L10n::text as a literal, through a conditional, a table of keys, a member holding one or a
// helper that fills in placeholders afterwards, and all of these start as a string literal in
// Simplified Chinese. So every such literal (adjacent pieces joined, comments skipped) must be a
// key, except the few texts that are shown as written in every language.

#include "localization/L10n.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <cctype>
#include <gtest/gtest.h>

namespace {

// Shown as written whatever the interface language: each language's own name in the language
// list, and the Chinese samples of the type specimen and of a review fixture.
const QSet<QString> shownAsWritten{
    QStringLiteral("简体中文"),
    QStringLiteral("繁體中文"),
    QStringLiteral("日本語"),
    QStringLiteral("中文字体样张"),
    QStringLiteral("专注时长  25 分钟"),
    QStringLiteral("轻"),
    QStringLiteral("常规"),
    QStringLiteral("粗"),
    QStringLiteral("原创绘图播放器示例（非摄影猫）"),
};

bool hasHanOrKana(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30ff) || (u >= 0x3400 && u <= 0x9fff))
            return true;
    }
    return false;
}

// The string literals of a C++ source, adjacent pieces joined, escapes read, comments and
// character literals skipped.
QStringList literalsOf(const QByteArray& source) {
    QStringList literals;
    QByteArray current;
    bool open = false; // pieces joined so far wait for a possible next piece
    const qsizetype n = source.size();
    const auto close = [&] {
        if (open)
            literals << QString::fromUtf8(current);
        current.clear();
        open = false;
    };
    for (qsizetype i = 0; i < n;) {
        const char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            i = source.indexOf('\n', i);
            i = i < 0 ? n : i;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            i = source.indexOf("*/", i + 2);
            i = i < 0 ? n : i + 2;
        } else if (c == '\'' && i > 0 && i + 1 < n && std::isxdigit(uchar(source[i - 1])) &&
                   std::isxdigit(uchar(source[i + 1]))) {
            ++i; // a digit separator, as in 30'000
        } else if (c == '\'') {
            for (++i; i < n && source[i] != '\''; ++i)
                i += source[i] == '\\';
            ++i;
        } else if (c == 'R' && i + 1 < n && source[i + 1] == '"') {
            // A raw literal: R"delimiter( ... )delimiter"
            const qsizetype paren = source.indexOf('(', i + 2);
            const QByteArray end = ')' + source.mid(i + 2, paren - i - 2) + '"';
            const qsizetype stop = source.indexOf(end, paren);
            current += source.mid(paren + 1, stop - paren - 1);
            open = true;
            i = stop + end.size();
        } else if (c == '"') {
            for (++i; i < n && source[i] != '"'; ++i) {
                if (source[i] != '\\') {
                    current += source[i];
                    continue;
                }
                const char escaped = source[++i];
                current += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            }
            ++i;
            open = true;
        } else if (QChar::isSpace(uchar(c)) ||
                   (open && (c == 'u' || c == 'U' || c == 'L' || c == '8') && i + 1 < n &&
                    (source[i + 1] == '"' || source[i + 1] == '8'))) {
            ++i; // between pieces, or the encoding prefix of the next one
        } else {
            close();
            ++i;
        }
    }
    close();
    return literals;
}

TEST(LookedUpKeys, ReaderJoinsPiecesReadsEscapesAndSkipsComments) {
    EXPECT_EQ(literalsOf(R"(f("一" /* "注释" */ u8"二\n\"三\""); // "注释"
                            g('"', 30'000, "四");)"),
              QStringList({QStringLiteral("一二\n\"三\""), QStringLiteral("四")}));
}

TEST(LookedUpKeys, EveryChineseTextOfTheCodeIsInEveryLanguagesTable) {
    QHash<QString, QStringList> used; // key -> the files it is written in
    QSet<QString> seenAsWritten;
    const QString root = QStringLiteral(DOZEL_SOURCE_DIR "/src");
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QLatin1String("/localization/strings/")))
            continue; // the tables themselves
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const QString& literal : literalsOf(file.readAll())) {
            if (shownAsWritten.contains(literal))
                seenAsWritten.insert(literal);
            else if (hasHanOrKana(literal))
                used[literal] << path.mid(root.size() + 1);
        }
    }
    // The reader finds what it must: a key known to be looked up, and every text said to be
    // shown as written (an entry no longer in the code would only hide a future key).
    ASSERT_TRUE(used.contains(QStringLiteral("回去吧"))) << root.toStdString();
    EXPECT_EQ(seenAsWritten, shownAsWritten);

    for (const AppLanguage language : allAppLanguages) {
        if (language == AppLanguage::simplifiedChinese)
            continue; // its texts are the keys themselves
        QSet<QString> keys;
        for (const TranslationPair& pair : L10n::table(language))
            keys.insert(QString::fromUtf8(pair.key));
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            EXPECT_TRUE(keys.contains(it.key()))
                << toRaw(language).toStdString() << " has no \"" << it.key().toStdString()
                << "\" (in " << it.value().join(QStringLiteral(", ")).toStdString() << ")";
    }
}

} // namespace
