/*
 * Finds modules and helper programs beside the running executable or in ../lib/dozel, reporting
 * failure as a ModuleError. entry() opens a library on first use, then answers from a map guarded
 * by a mutex; program() looks for an executable file and remembers nothing. Both take the folders
 * in the order folders() gives them.
 */
#include "assets/io/RuntimeModule.h"

#include "localization/L10n.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <mutex>
#include <string>

QString ModuleError::description() const {
    return L10n::text("无法载入 Dozel 的组件 {0}：{1}")
        .replace(QStringLiteral("{0}"), module)
        .replace(QStringLiteral("{1}"), detail);
}

DozelError ModuleError::asDozelError() const {
    return {QStringLiteral("Dozel.Module"), int(kind) + 1, description()};
}

namespace RuntimeModule {

QStringList folders() {
    // The executable's own path, even before (or without) an application object.
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // Without a link target nothing is searched, and both lookups report the module missing.
    if (executable.isEmpty())
        return {};
    const QString beside = QFileInfo(executable).path();
    // /usr/bin/dozel gives /usr/bin, then /usr/lib/dozel.
    return {beside, QDir::cleanPath(beside + QStringLiteral("/../lib/dozel"))};
}

std::expected<QFunctionPointer, ModuleError> entry(const char* name, const char* entryPoint) {
    static std::mutex lock;
    // Entry points by module name; the libraries stay loaded for the life of the process.
    static std::map<std::string, QFunctionPointer> opened;
    // Held through the load too, so a library's initialisers must not call entry() on this thread.
    const std::scoped_lock held(lock);
    // The name alone is the key, so a later call with another entryPoint still gets the first
    // function.
    if (const auto known = opened.find(name); known != opened.end())
        return known->second;

    const QString module = QString::fromUtf8(name);
    const QString fileName = module + QStringLiteral(".so");
    const QStringList searched = folders();
    for (const QString& folder : searched) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: QLibrary's destructor leaves the library mapped.
        QLibrary library(path);
        // The first file found decides: if it fails to load, later folders aren't tried. Failures
        // aren't stored, so the next call searches again.
        if (!library.load())
            return std::unexpected(
                ModuleError{ModuleError::Kind::unloadable, module, library.errorString()});
        const QFunctionPointer function = library.resolve(entryPoint);
        if (!function)
            return std::unexpected(ModuleError{
                ModuleError::Kind::incomplete, module,
                QStringLiteral("%1 has no %2").arg(path, QString::fromUtf8(entryPoint))});
        opened.emplace(name, function);
        return function;
    }
    return std::unexpected(ModuleError{
        ModuleError::Kind::missing, module,
        QStringLiteral("%1 is in none of %2").arg(fileName, searched.join(QStringLiteral(", ")))});
}

std::expected<QString, ModuleError> program(const char* name) {
    const QString module = QString::fromUtf8(name);
    const QStringList searched = folders();
    for (const QString& folder : searched) {
        const QFileInfo file(QDir(folder).filePath(module));
        // Unlike in entry(), an unusable file is passed over and the next folder tried.
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return std::unexpected(ModuleError{
        ModuleError::Kind::missing, module,
        QStringLiteral("%1 is in none of %2").arg(module, searched.join(QStringLiteral(", ")))});
}

} // namespace RuntimeModule
