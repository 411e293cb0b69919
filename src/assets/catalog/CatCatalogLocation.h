#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where the catalog document lives and which application version is running. Read afresh on
// every call: nothing is cached.
namespace CatCatalogLocation {

// DOZEL_CATALOG_URL from the environment when set and not empty, else the URL compiled into
// the build, else the default endpoint; absent unless it parses with an https or file scheme.
// An unusable choice does not fall back to the next source.
std::optional<QUrl> url();

// The same choice from explicit sources, for callers that know them.
std::optional<QUrl> url(const QString& environmentValue, const QString& buildValue);

// The running application's version, compared with the catalog's minimum versions.
QString appVersion();

} // namespace CatCatalogLocation
