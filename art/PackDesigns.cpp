/*
 * Shared helpers that name the drawings and stretch a clip's list to twice its length.
 */
#include "PackDesign.h"

namespace PackDesigns {

QStringList onTwos(const QStringList& names) {
    QStringList twice;
    for (const QString& name : names) {
        twice << name << name;
    }
    return twice;
}

QString frameName(const QString& prefix, int number) {
    // Pads to two digits: 3 gives 03, while 123 stays whole.
    return QStringLiteral("%1-%2.png").arg(prefix).arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace PackDesigns
