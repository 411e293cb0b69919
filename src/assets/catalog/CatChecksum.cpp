/*
 * Hashes the archive with SHA-256 and compares the result as text with the announced digest, once
 * that digest has the right form.
 */
#include "assets/catalog/CatChecksum.h"

#include <QCryptographicHash>

#include <algorithm>

namespace CatChecksum {

QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool isValid(const QByteArray& zip, const QString& expected) {
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (expected.size() != 64 || !std::all_of(expected.begin(), expected.end(), isHexDigit))
        return false;
    // hex gives lower-case digits, so a digest announced in upper case must be lowered to match.
    return hex(zip) == expected.toLower();
}

} // namespace CatChecksum
