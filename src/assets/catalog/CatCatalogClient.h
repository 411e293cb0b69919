#pragma once

#include "assets/catalog/CatCatalogEntry.h"
#include "assets/catalog/CatCatalogError.h"
#include "assets/catalog/TransferCancellation.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>

// Fetches the catalog document and cat archives. The transport `fetch` blocks until it has the
// bytes or a failure; it may be called from any thread, and the catalog window calls it from a
// worker so the interface never waits on the network. It stops reading, and fails with
// `tooLarge`, as soon as more than the caller's limit has arrived: the catalog document has a
// bound of its own, far below that of an archive.
struct CatCatalogClient {
    using Bytes = std::expected<QByteArray, CatCatalogFailure>;

    // Bounds every download and every expanded archive.
    static constexpr qint64 byteLimit = 25'165'824;

    std::function<Bytes(const QUrl&, qint64 limit)> fetch;

    struct LiveOptions {
        // The transport's own bound, over that of every call.
        qint64 limit = byteLimit;
        // A request that receives nothing for this long fails...
        std::chrono::milliseconds idleTimeout{20'000};
        // ...and one that keeps trickling is ended after this long in all.
        std::chrono::milliseconds overallTimeout{300'000};
        // Authorities trusted for this client in addition to the system's (a private catalog
        // server, or a test's own certificate).
        // PEM, so that this header needs nothing of the network module.
        QList<QByteArray> extraCaCertificates;
        // Ends every transfer at once when thrown; by default the application's, which it
        // throws when it quits.
        std::shared_ptr<TransferCancellation> cancellation = TransferCancellation::application();
    };

    // The real transport: https through QNetworkAccessManager (in the https module, opened on
    // the first https fetch) and local file URLs, each bounded by the limit; any other scheme is
    // refused.
    static CatCatalogClient live();
    static CatCatalogClient live(LiveOptions options);

    // An entry's archive, fetched from its https URL, bounded, and verified by its digest.
    Bytes download(const CatCatalogEntry& entry) const;
};
