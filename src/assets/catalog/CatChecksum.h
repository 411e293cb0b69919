#pragma once

#include <QByteArray>
#include <QString>

// The SHA-256 test of a downloaded archive against the digest its catalog entry announces.
namespace CatChecksum {

// The digest of `bytes` as 64 lower-case hexadecimal digits.
QString hex(const QByteArray& bytes);

// False unless `expected` is exactly 64 hexadecimal digits (either case) naming the digest of
// `zip`; a malformed expectation simply does not match.
bool isValid(const QByteArray& zip, const QString& expected);

} // namespace CatChecksum
