/*
 * Holds one of four animal choices in a variant: two cases carry a payload, a cat or a catalog id,
 * and two are bare markers. Sources are built through the named factories and compared by case and
 * payload. The hash draws on the same two things, so equal sources hash alike and can be keys in
 * Qt's and the standard library's hash containers.
 */
#pragma once

#include "assets/pack/BuiltinCat.h"

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <variant>

// Which animal a break shows, and the identity of each choice chip in the settings window.
class AnimalSource {
public:
    struct BuiltIn {
        BuiltinCat cat;
        bool operator==(const BuiltIn&) const = default;
    };
    struct Installed {
        QString id; // the catalog cat's id
        bool operator==(const Installed&) const = default;
    };
    // Carries no data, so any two photo sources are equal, even if the picture behind them has
    // changed in between.
    struct Photo {
        bool operator==(const Photo&) const = default;
    };
    struct ImportedAnimation {
        bool operator==(const ImportedAnimation&) const = default;
    };
    using Value = std::variant<BuiltIn, Installed, Photo, ImportedAnimation>;

    static AnimalSource builtIn(BuiltinCat cat) { return AnimalSource(BuiltIn{cat}); }
    static AnimalSource installed(const QString& id) { return AnimalSource(Installed{id}); }
    static AnimalSource photo() { return AnimalSource(Photo{}); }
    static AnimalSource importedAnimation() { return AnimalSource(ImportedAnimation{}); }

    const Value& value() const { return source; }
    std::optional<BuiltinCat> builtinCat() const;
    std::optional<QString> installedID() const;
    bool isPhoto() const { return std::holds_alternative<Photo>(source); }
    bool isImportedAnimation() const { return std::holds_alternative<ImportedAnimation>(source); }

    bool operator==(const AnimalSource&) const = default;

    // Combines the case's position with the built-in cat's raw value or the catalog id.
    std::size_t hash(std::size_t seed = 0) const;

private:
    explicit AnimalSource(Value v)
        : source(std::move(v)) {}

    Value source;
};

// Found by argument-dependent lookup when a source is a key in QHash or QSet.
inline size_t qHash(const AnimalSource& source, size_t seed = 0) {
    return source.hash(seed);
}

// Gives std::unordered_map and std::unordered_set the same hash, with seed 0.
template <>
struct std::hash<AnimalSource> {
    std::size_t operator()(const AnimalSource& source) const noexcept { return source.hash(); }
};
