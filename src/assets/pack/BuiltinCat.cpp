/*
 * Translates between the built-in cats, their raw ids and their shown names by scanning one
 * constant table, so a new cat needs a row here for all three lookups.
 */
#include "assets/pack/BuiltinCat.h"

#include "localization/L10n.h"

namespace {

struct CatNames {
    BuiltinCat cat;
    const char* raw;
    const char* nameKey;
};

constexpr std::array<CatNames, 3> catNames{{
    {BuiltinCat::drawn, "drawn", "手绘猫咪"},
    {BuiltinCat::gingerPajama, "ginger-pajama-full", "橘猫睡衣"},
    {BuiltinCat::spaceKitten, "space-pajama-kitten", "太空睡衣小猫"},
}};

const CatNames& namesOf(BuiltinCat cat) {
    for (const CatNames& names : catNames) {
        if (names.cat == cat)
            return names;
    }
    // Reached only for a cat with no row: it then borrows the first one, the drawn cat's.
    return catNames.front();
}

} // namespace

QString toRaw(BuiltinCat cat) {
    return QString::fromLatin1(namesOf(cat).raw);
}

std::optional<BuiltinCat> builtinCatFromRaw(const QString& raw) {
    for (const CatNames& names : catNames) {
        if (raw == QLatin1String(names.raw))
            return names.cat;
    }
    return std::nullopt;
}

QString displayName(BuiltinCat cat) {
    return L10n::text(namesOf(cat).nameKey);
}
