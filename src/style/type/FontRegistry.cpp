#include "style/type/FontRegistry.h"

#include <QDir>
#include <QFontDatabase>
#include <QtEndian>

namespace {

quint16 be16(const QByteArray& bytes, qsizetype at) {
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

// The OS/2 table's usWeightClass. Qt reports the same number for an application font, while
// QRawFont::weight() guesses from the style name and gets "ExtraBold" files wrong.
int weightClass(const QRawFont& font) {
    const int weight = be16(font.fontTable("OS/2"), 4);
    return weight > 0 ? weight : 400;
}

} // namespace

QString postScriptName(const QRawFont& font) {
    const QByteArray table = font.fontTable("name");
    const quint16 count = be16(table, 2);
    const quint16 storage = be16(table, 4);
    QString fallback;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        const quint16 platform = be16(table, record);
        const quint16 nameID = be16(table, record + 6);
        const quint16 length = be16(table, record + 8);
        const qsizetype offset = qsizetype(storage) + be16(table, record + 10);
        if (nameID != 6 || offset + length > table.size())
            continue;
        const QByteArray raw = table.mid(offset, length);
        if (platform == 3 || platform == 0) {
            // UTF-16 big-endian on the Windows and Unicode platforms.
            QString text;
            for (qsizetype at = 0; at + 1 < raw.size(); at += 2)
                text.append(QChar(be16(raw, at)));
            return text;
        }
        if (platform == 1 && fallback.isEmpty())
            fallback = QString::fromLatin1(raw);
    }
    return fallback;
}

void FontRegistry::registerFolder(const QString& folder) {
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (!name.toLower().endsWith(QStringLiteral(".ttf")))
            continue;
        const QString path = dir.filePath(name);
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            continue;
        const QRawFont raw(path, 12);
        const QString postScript = postScriptName(raw);
        if (!postScript.isEmpty())
            faces_.insert_or_assign(postScript, RegisteredFace{families.first(), weightClass(raw)});
        files_.append(path);
    }
}

std::optional<RegisteredFace> FontRegistry::face(const QString& postScriptName) const {
    if (const auto found = faces_.find(postScriptName); found != faces_.end())
        return found->second;
    return std::nullopt;
}
