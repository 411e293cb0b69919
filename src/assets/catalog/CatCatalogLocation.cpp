/*
 * Settles the catalog's URL and the version the application reports. The url() without arguments
 * only gathers the environment and build values; the other overload makes the choice and checks
 * it, so both follow the same rules.
 */
#include "assets/catalog/CatCatalogLocation.h"

#include <QtGlobal>

namespace {

// Used only when the build sets no catalog URL of its own.
constexpr auto defaultEndpoint = "https://catalog.dozel.invalid/catalog.json";

// An empty result means the build names no URL, which sends url() on to the default endpoint.
QString buildCatalogURL() {
#ifdef DOZEL_CATALOG_URL_DEFAULT
    return QStringLiteral(DOZEL_CATALOG_URL_DEFAULT);
#else
    return {};
#endif
}

} // namespace

namespace CatCatalogLocation {

std::optional<QUrl> url(const QString& environmentValue, const QString& buildValue) {
    QString chosen = environmentValue;
    if (chosen.isEmpty())
        chosen = buildValue;
    if (chosen.isEmpty())
        chosen = QString::fromLatin1(defaultEndpoint);
    // Strict parsing makes a malformed address invalid instead of quietly repairing it.
    const QUrl parsed(chosen, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != u"https" && scheme != u"file"))
        return std::nullopt;
    return parsed;
}

std::optional<QUrl> url() {
    return url(qEnvironmentVariable("DOZEL_CATALOG_URL"), buildCatalogURL());
}

QString appVersion() {
#ifdef DOZEL_VERSION
    return QStringLiteral(DOZEL_VERSION);
#else
    return QStringLiteral("0.1.0");
#endif
}

} // namespace CatCatalogLocation
