#include "style/type/FontRegistry.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QtEndian>

#include <algorithm>

namespace {

quint16 be16(const QByteArray& bytes, qsizetype at) {
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

quint32 be32(const QByteArray& bytes, qsizetype at) {
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The OS/2 table's usWeightClass. Qt reports the same number for an application font, while
// QRawFont::weight() guesses from the style name and gets "ExtraBold" files wrong.
int weightClass(const QByteArray& os2) {
    const int weight = be16(os2, 4);
    return weight > 0 ? weight : 400;
}

// The PostScript name (name ID 6) in a "name" table; empty when absent.
QString postScriptNameIn(const QByteArray& table) {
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

// The two tables of a font file (the first face of a collection) that registering needs, read
// straight from the file's table directory: loading the whole file as a raw font to ask for them
// read every byte of it and set up a FreeType face, a few milliseconds a file at every start.
struct FaceTables {
    QByteArray name;
    QByteArray os2;
};

FaceTables faceTables(const QString& path) {
    FaceTables tables;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tables;
    const auto readAt = [&file](qint64 at, qint64 length) {
        if (at < 0 || at > file.size() || !file.seek(at))
            return QByteArray();
        return file.read(std::min(length, file.size() - at));
    };
    qint64 directory = 0;
    QByteArray head = readAt(0, 12);
    if (head.startsWith("ttcf")) {
        directory = be32(head, 8) == 0 ? -1 : be32(readAt(12, 4), 0);
        head = directory > 0 ? readAt(directory, 12) : QByteArray();
    }
    const int count = be16(head, 4);
    const QByteArray records = readAt(directory + 12, qint64(count) * 16);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = qsizetype(i) * 16;
        const QByteArray tag = records.mid(record, 4);
        QByteArray* wanted = tag == "name" ? &tables.name : tag == "OS/2" ? &tables.os2 : nullptr;
        if (wanted != nullptr)
            *wanted = readAt(be32(records, record + 8), be32(records, record + 12));
    }
    return tables;
}

} // namespace

QString postScriptName(const QRawFont& font) {
    return postScriptNameIn(font.fontTable("name"));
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
        const FaceTables tables = faceTables(path);
        const QString postScript = postScriptNameIn(tables.name);
        if (!postScript.isEmpty())
            faces_.insert_or_assign(postScript,
                                    RegisteredFace{families.first(), weightClass(tables.os2)});
        files_.append(path);
    }
}

std::optional<RegisteredFace> FontRegistry::face(const QString& postScriptName) const {
    if (const auto found = faces_.find(postScriptName); found != faces_.end())
        return found->second;
    return std::nullopt;
}
