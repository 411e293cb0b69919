/*
 * Prints one line and flushes it, turning a short write or a failed flush into an error.
 */
#include "cli/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace StandardOutput {

std::expected<void, DozelError> writeLine(const QString& line) {
    const QByteArray bytes = (line + u'\n').toUtf8();
    // Cleared so that a failure which sets no errno is not blamed on an earlier call's leftover.
    errno = 0;
    const std::size_t written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    if (written == std::size_t(bytes.size()) && std::fflush(stdout) == 0)
        return {};
    // Taken before the message is built, since those calls may change errno.
    const int cause = errno;
    QString message = QStringLiteral("Standard output could not be written");
    if (cause != 0)
        message += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(cause));
    return std::unexpected(DozelError{QString::fromLatin1(errorDomain), cause, message});
}

} // namespace StandardOutput
