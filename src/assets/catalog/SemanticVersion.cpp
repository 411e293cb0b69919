/*
 * Decides whether a running version meets a minimum by cutting both at the dots into numbers and
 * comparing from the left, where the first differing piece settles the answer.
 */
#include "assets/catalog/SemanticVersion.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// An optional sign and digits only; anything else (letters, spaces, overflow) reads as 0.
qint64 pieceValue(const QString& piece) {
    const qsizetype digitsStart = (piece.startsWith(u'+') || piece.startsWith(u'-')) ? 1 : 0;
    if (digitsStart == piece.size())
        return 0;
    for (qsizetype i = digitsStart; i < piece.size(); ++i) {
        if (piece[i] < u'0' || piece[i] > u'9')
            return 0;
    }
    // QString::toLongLong accepts the sign and reports overflow through `ok`.
    bool ok = false;
    const qint64 value = piece.toLongLong(&ok, 10);
    return ok ? value : 0;
}

std::vector<qint64> pieces(const QString& version) {
    std::vector<qint64> result;
    // Empty pieces are dropped rather than counted as 0, so "1..2" reads as 1, 2.
    for (const QString& piece : version.split(u'.', Qt::SkipEmptyParts))
        result.push_back(pieceValue(piece));
    return result;
}

} // namespace

namespace SemanticVersion {

bool supports(const std::optional<QString>& minimum, const QString& current) {
    if (!minimum || minimum->isEmpty())
        return true;
    const std::vector<qint64> required = pieces(*minimum);
    const std::vector<qint64> running = pieces(current);
    const size_t length = std::max(required.size(), running.size());
    for (size_t i = 0; i < length; ++i) {
        // Padding the shorter list with zeros makes "1.2" and "1.2.0" equal. Numbers, not text,
        // are compared: a minimum of "1.9" accepts "1.10" because 9 < 10.
        const qint64 need = i < required.size() ? required[i] : 0;
        const qint64 have = i < running.size() ? running[i] : 0;
        if (need != have)
            return need < have;
    }
    return true;
}

} // namespace SemanticVersion
