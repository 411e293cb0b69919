#pragma once

#include "core/DozelError.h"

#include <QString>

#include <expected>

// The one way a mode prints its result: a line of UTF-8 on standard output, flushed at once so
// a reader of a pipe sees it before the process ends. A line that did not reach the stream
// whole (a closed pipe, a full disk) is a failure of the mode, reported the same way by every
// mode that prints.
namespace StandardOutput {

inline constexpr char errorDomain[] = "Dozel.StandardOutput";

std::expected<void, DozelError> writeLine(const QString& line);

} // namespace StandardOutput
