/*
 * Checks an id's form and whether it belongs to a built-in cat; the tests are independent, so a
 * caller needing both must ask both.
 */
#include "assets/catalog/CatCatalogID.h"

#include "assets/pack/BuiltinCat.h"

namespace CatCatalogID {

bool isValid(const QString& id) {
    // Emptiness is tested first, because front() and back() need a character.
    if (id.isEmpty() || id.size() > 64 || id.front() == u'-' || id.back() == u'-')
        return false;
    for (QChar c : id) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

bool isReserved(const QString& id) {
    return builtinCatFromRaw(id).has_value();
}

} // namespace CatCatalogID
