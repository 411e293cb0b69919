#include "assets/catalog/CatCatalogID.h"

namespace CatCatalogID {

bool isValid(const QString& id) {
    if (id.isEmpty() || id.size() > 64 || id.front() == u'-' || id.back() == u'-')
        return false;
    for (QChar c : id) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace CatCatalogID

namespace CatCatalogID {

bool isReserved(const QString& id) {
    return id == u"drawn" || id == u"ginger-pajama-full" || id == u"space-pajama-kitten";
}

} // namespace CatCatalogID
