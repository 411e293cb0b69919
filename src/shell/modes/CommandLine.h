#pragma once

#include <QStringList>
#include <QStringView>

#include <optional>

// How the entry point looks options up in the process's arguments: the program path is the
// first argument and is compared like every other, the comparison is exact and case-sensitive,
// and only an option's first occurrence counts.
namespace CommandLine {

// The arguments as the process received them, the program path first.
QStringList arguments(int argc, char** argv);

bool contains(const QStringList& arguments, QStringView option);

// The `count` arguments that follow the first occurrence of the option: none when the option is
// absent or fewer than `count` arguments follow it. The values may look like options.
std::optional<QStringList> valuesAfter(const QStringList& arguments, QStringView option,
                                       qsizetype count);

} // namespace CommandLine
