#pragma once

#include "core/DozelError.h"

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

#include <expected>

// Why a run-time module could not be used. The features built on one fail with this error's
// description (translated, with the module's name and the loader's own words) and go on without it.
struct ModuleError {
    enum class Kind {
        missing,    // no file of that name in any module folder
        unloadable, // the file is there but the dynamic loader refused it
        incomplete, // the file loaded but holds no entry point of that module
    };
    Kind kind = Kind::missing;
    QString module; // the module's name, "dozel-heif"
    QString detail; // where it was looked for, or the dynamic loader's message

    QString description() const;
    // As the "Dozel.Module" error of the features whose failures carry a DozelError.
    DozelError asDozelError() const;

    bool operator==(const ModuleError&) const = default;
};

// The heavy capabilities (the cutout engine, HEIF decoding, archive reading, https, sound) live
// in modules of their own, opened the first time a feature needs one, so the process maps their
// libraries only then. What is needed only for a moment (reading a GSettings key) is a program
// beside them instead, run when needed, so its libraries never map into the process at all. Each
// module exports one function, its entry point, that returns its interface: a struct of function
// pointers declared beside the feature that uses it, with the module's file name and entry point as
// `moduleName` and `entryPoint`:
//
//     auto heif = RuntimeModule::load<HeifModule>();  // std::expected<const HeifModule*, ...>
//
// A module is opened once per process and never closed; a failure is not kept, so a module that
// appears later is found then. Safe from any thread.
namespace RuntimeModule {

// Where modules are looked for, in order: beside the executable (the build tree, where the
// modules are built next to `dozel` and linked next to every test and benchmark), then the
// installed "lib/dozel" beside its "bin".
QStringList folders();

// The entry point `entryPoint` of the module `name`, opened on first use.
std::expected<QFunctionPointer, ModuleError> entry(const char* name, const char* entryPoint);

// The path of the program `name` in the first module folder that holds it as an executable file.
std::expected<QString, ModuleError> program(const char* name);

template <class Interface>
std::expected<const Interface*, ModuleError> load() {
    const auto found = entry(Interface::moduleName, Interface::entryPoint);
    if (!found)
        return std::unexpected(found.error());
    // Called with its own type: the entry point is declared `const Interface* ()`.
    return reinterpret_cast<const Interface* (*)()>(*found)();
}

} // namespace RuntimeModule

// Declares a module's entry point (in the one source of the module that defines it).
#define DOZEL_MODULE_ENTRY(Interface) extern "C" Q_DECL_EXPORT const Interface*
