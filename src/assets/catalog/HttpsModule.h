#pragma once

#include "assets/catalog/CatCatalogClient.h"

// The catalog's https transport, in the run-time module dozel-https: Qt Network, its TLS and
// Kerberos libraries are mapped only once the catalog is fetched.
namespace HttpsTransfer {

// One bounded GET of `url` (https only; the client checks the scheme) within `options`.
CatCatalogClient::Bytes fetch(const QUrl& url, qint64 limit,
                              const CatCatalogClient::LiveOptions& options);

} // namespace HttpsTransfer

struct HttpsModule {
    static constexpr char moduleName[] = "dozel-https";
    static constexpr char entryPoint[] = "dozelHttpsModule";

    decltype(&HttpsTransfer::fetch) fetch;
};
