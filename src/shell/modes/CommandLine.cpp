/*
 * Turns argv into a string list and answers exact lookups in it.
 */
#include "shell/modes/CommandLine.h"

#include <QFile>

namespace CommandLine {

QStringList arguments(int argc, char** argv) {
    QStringList list;
    list.reserve(argc);
    for (int index = 0; index < argc; ++index) {
        // Decoded as file names, because many arguments are paths.
        list.append(QFile::decodeName(argv[index]));
    }
    return list;
}

bool contains(const QStringList& arguments, QStringView option) {
    return arguments.contains(option);
}

std::optional<QStringList> valuesAfter(const QStringList& arguments, QStringView option,
                                       qsizetype count) {
    const qsizetype index = arguments.indexOf(option);
    // With 3 arguments and the option at index 1, 3 - 1 - 1 = 1 value follows.
    if (index < 0 || arguments.size() - index - 1 < count) {
        return std::nullopt;
    }
    return arguments.mid(index + 1, count);
}

} // namespace CommandLine
