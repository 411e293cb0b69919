/*
 * Reads the payload out of the source's variant, or none for another case, and hashes the case
 * together with that payload.
 */
#include "model/AnimalSource.h"

std::optional<BuiltinCat> AnimalSource::builtinCat() const {
    if (const auto* builtIn = std::get_if<BuiltIn>(&source))
        return builtIn->cat;
    return std::nullopt;
}

std::optional<QString> AnimalSource::installedID() const {
    if (const auto* installed = std::get_if<Installed>(&source))
        return installed->id;
    return std::nullopt;
}

std::size_t AnimalSource::hash(std::size_t seed) const {
    QString payload;
    if (const auto cat = builtinCat())
        payload = toRaw(*cat);
    else if (const auto id = installedID())
        payload = *id;
    // Photo and imported animation both have an empty payload, so only their indexes, 2 and 3,
    // tell them apart here.
    return qHashMulti(seed, source.index(), payload);
}
