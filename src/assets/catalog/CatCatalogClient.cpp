#include "assets/catalog/CatCatalogClient.h"

#include "assets/catalog/CatChecksum.h"
#include "assets/io/BoundedFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <cerrno>
#include <memory>

namespace {

constexpr qint64 readStep = 65'536;
constexpr int maximumRedirects = 5;

NetworkError networkError(int code, const QString& message) {
    return {code, message};
}

// A local catalog file, read with the same bound as a download: never more than the limit plus
// one byte, never through a link, never from a FIFO or device that could stall or never end.
CatCatalogClient::Bytes fetchFile(const QUrl& url, const CatCatalogClient::LiveOptions& options) {
    auto bytes = BoundedFile::read(url.toLocalFile(), options.limit);
    if (bytes)
        return *bytes;
    if (bytes.error().kind == BoundedFile::Error::Kind::tooLarge)
        return std::unexpected(CatCatalogError::tooLarge());
    FileError error = bytes.error().file;
    if (error.code == 0)
        error.code = EINVAL; // a link, folder or special file: not a catalog file
    return std::unexpected(error);
}

CatCatalogClient::Bytes fetchHttps(const QUrl& url, const CatCatalogClient::LiveOptions& options) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects may move between https hosts but never down to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setTransferTimeout(int(options.idleTimeout.count()));
    // Certificate errors are never ignored: extra authorities are trusted by adding them, and
    // every other failure of the handshake fails the request.
    if (!options.extraCaCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(options.extraCaCertificates);
        request.setSslConfiguration(ssl);
    }

    // A request that a window started just before the application quit would otherwise keep the
    // process alive until its deadline: the pool waits for its workers at exit.
    const auto quitting = [] {
        return QCoreApplication::instance() == nullptr || QCoreApplication::closingDown();
    };
    const auto quitError = [] {
        return networkError(QNetworkReply::OperationCanceledError,
                            QStringLiteral("The application is quitting."));
    };
    if (quitting())
        return std::unexpected(quitError());

    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // Without a bound Qt buffers the whole body however large it is.
    reply->setReadBufferSize(readStep);

    enum class Stop { none, badResponse, tooLarge, deadline, quit };
    Stop stop = Stop::none;
    QByteArray body;
    const auto statusCode = [&] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    };
    const auto isSuccess = [](const QVariant& status) {
        return status.isValid() && status.toInt() >= 200 && status.toInt() <= 299;
    };
    const auto end = [&](Stop why) {
        if (stop == Stop::none) {
            stop = why;
            reply->abort();
        }
    };

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (stop != Stop::none)
            return;
        // The body of an unexpected response is never read.
        if (!isSuccess(statusCode()))
            return end(Stop::badResponse);
        while (reply->bytesAvailable() > 0) {
            body += reply->read(readStep);
            if (body.size() > options.limit)
                return end(Stop::tooLarge);
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { end(Stop::deadline); });
    deadline.start(options.overallTimeout);
    QTimer quitWatch;
    QObject::connect(&quitWatch, &QTimer::timeout, &loop, [&] {
        if (quitting())
            end(Stop::quit);
    });
    quitWatch.start(100);
    if (!reply->isFinished())
        loop.exec();

    switch (stop) {
    case Stop::badResponse:
        return std::unexpected(CatCatalogError::badResponse());
    case Stop::tooLarge:
        return std::unexpected(CatCatalogError::tooLarge());
    case Stop::deadline:
        return std::unexpected(
            networkError(QNetworkReply::TimeoutError, QStringLiteral("The request timed out.")));
    case Stop::quit:
        return std::unexpected(quitError());
    case Stop::none:
        break;
    }
    // A redirect that was refused (down to http, or too many) reports why, not its status.
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::InsecureRedirectError ||
        error == QNetworkReply::TooManyRedirectsError)
        return std::unexpected(networkError(error, reply->errorString()));
    const QVariant status = statusCode();
    if (status.isValid() && !isSuccess(status))
        return std::unexpected(CatCatalogError::badResponse());
    if (error != QNetworkReply::NoError)
        return std::unexpected(networkError(error, reply->errorString()));
    if (!status.isValid())
        return std::unexpected(CatCatalogError::badResponse());
    body += reply->readAll();
    if (body.size() > options.limit)
        return std::unexpected(CatCatalogError::tooLarge());
    return body;
}

CatCatalogClient::Bytes networkFetch(const QUrl& url,
                                     const CatCatalogClient::LiveOptions& options) {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"file")
        return fetchFile(url, options);
    if (scheme != u"https")
        return std::unexpected(CatCatalogError::insecureURL());
    return fetchHttps(url, options);
}

} // namespace

CatCatalogClient CatCatalogClient::live() {
    return live(LiveOptions{});
}

CatCatalogClient CatCatalogClient::live(LiveOptions options) {
    return {[options](const QUrl& url) { return networkFetch(url, options); }};
}

CatCatalogClient::Bytes CatCatalogClient::download(const CatCatalogEntry& entry) const {
    const QUrl url(entry.zipURL, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != u"https")
        return std::unexpected(CatCatalogError::insecureURL());
    Bytes bytes = fetch(url);
    if (!bytes)
        return bytes;
    if (bytes->size() > byteLimit)
        return std::unexpected(CatCatalogError::tooLarge());
    if (!CatChecksum::isValid(*bytes, entry.sha256))
        return std::unexpected(CatCatalogError::checksumMismatch());
    return bytes;
}
