#pragma once

#include <QString>

#include <array>
#include <optional>

// The animals that ship with the application. The raw values are the ids a saved choice refers
// to, the names of the pack folders, and ids no catalog cat may take.
enum class BuiltinCat {
    drawn,        // drawn in code; has no pack
    gingerPajama, // the default animal
    spaceKitten,
};

inline constexpr std::array<BuiltinCat, 3> allBuiltinCats{
    BuiltinCat::drawn, BuiltinCat::gingerPajama, BuiltinCat::spaceKitten};

QString toRaw(BuiltinCat cat);
std::optional<BuiltinCat> builtinCatFromRaw(const QString& raw);

// The name shown for the cat, in the interface language of the moment.
QString displayName(BuiltinCat cat);
