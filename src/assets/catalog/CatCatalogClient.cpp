#include "assets/catalog/CatCatalogClient.h"

#include "assets/catalog/CatChecksum.h"
#include "assets/catalog/HttpsModule.h"
#include "assets/io/BoundedFile.h"
#include "assets/io/RuntimeModule.h"

#include <algorithm>
#include <cerrno>

namespace {

// A local catalog file, read with the same bound as a download: never more than the limit plus
// one byte, never through a link, never from a FIFO or device that could stall or never end.
CatCatalogClient::Bytes fetchFile(const QUrl& url, qint64 limit) {
    auto bytes = BoundedFile::read(url.toLocalFile(), limit);
    if (bytes)
        return *bytes;
    if (bytes.error().kind == BoundedFile::Error::Kind::tooLarge)
        return std::unexpected(CatCatalogError::tooLarge());
    FileError error = bytes.error().file;
    if (error.code == 0)
        error.code = EINVAL; // a link, folder or special file: not a catalog file
    return std::unexpected(error);
}

CatCatalogClient::Bytes networkFetch(const QUrl& url, qint64 limit,
                                     const CatCatalogClient::LiveOptions& options) {
    limit = std::min(limit, options.limit);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"file")
        return fetchFile(url, limit);
    if (scheme != u"https")
        return std::unexpected(CatCatalogError::insecureURL());
    const auto https = RuntimeModule::load<HttpsModule>();
    if (!https)
        return std::unexpected(https.error());
    return (*https)->fetch(url, limit, options);
}

} // namespace

CatCatalogClient CatCatalogClient::live() {
    return live(LiveOptions{});
}

CatCatalogClient CatCatalogClient::live(LiveOptions options) {
    return {[options](const QUrl& url, qint64 limit) { return networkFetch(url, limit, options); }};
}

CatCatalogClient::Bytes CatCatalogClient::download(const CatCatalogEntry& entry) const {
    const QUrl url(entry.zipURL, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != u"https")
        return std::unexpected(CatCatalogError::insecureURL());
    Bytes bytes = fetch(url, byteLimit);
    if (!bytes)
        return bytes;
    if (bytes->size() > byteLimit)
        return std::unexpected(CatCatalogError::tooLarge());
    if (!CatChecksum::isValid(*bytes, entry.sha256))
        return std::unexpected(CatCatalogError::checksumMismatch());
    return bytes;
}
