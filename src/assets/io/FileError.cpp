/*
 * Words an errno value as system text, prefixed by the path unless that is empty.
 */
#include "assets/io/FileError.h"

#include <QtGlobal>

QString FileError::description() const {
    const QString reason = qt_error_string(code);
    return path.isEmpty() ? reason : QStringLiteral("%1: %2").arg(path, reason);
}
