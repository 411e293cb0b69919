#include "assets/catalog/HttpsModule.h"
#include "assets/io/RuntimeModule.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace {

constexpr qint64 readStep = 65'536;
constexpr int maximumRedirects = 5;

NetworkError networkError(int code, const QString& message) {
    return {code, message};
}

NetworkError cancelledError() {
    return networkError(QNetworkReply::OperationCanceledError,
                        QStringLiteral("The application is quitting."));
}

// Qt's own words for a time-out, which its translations carry into the interface language.
NetworkError timedOutError() {
    return networkError(
        QNetworkReply::TimeoutError,
        QCoreApplication::translate("QNativeSocketEngine", "Network operation timed out"));
}

} // namespace

CatCatalogClient::Bytes HttpsTransfer::fetch(const QUrl& url, qint64 limit,
                                             const CatCatalogClient::LiveOptions& options) {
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
        for (const QByteArray& pem : options.extraCaCertificates)
            ssl.addCaCertificates(QSslCertificate::fromData(pem, QSsl::Pem));
        request.setSslConfiguration(ssl);
    }

    // Outlives everything below, so a cancellation queued to it can never reach them gone.
    QObject canceller;
    QEventLoop loop;
    enum class Stop { none, badResponse, tooLarge, deadline, cancelled };
    Stop stop = Stop::none;
    QNetworkReply* running = nullptr;
    // Every way out of the transfer ends the loop itself: it never waits on the reply to say
    // it finished.
    const auto end = [&](Stop why) {
        if (stop != Stop::none)
            return;
        stop = why;
        if (running)
            running->abort();
        loop.quit();
    };
    const auto watch = options.cancellation
                           ? options.cancellation->watch(&canceller, [&] { end(Stop::cancelled); })
                           : nullptr;
    if (options.cancellation && !watch)
        return std::unexpected(cancelledError());

    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    running = reply.get();
    // Without a bound Qt buffers the whole body however large it is.
    reply->setReadBufferSize(readStep);

    QByteArray body;
    const auto statusCode = [&] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    };
    const auto isSuccess = [](const QVariant& status) {
        return status.isValid() && status.toInt() >= 200 && status.toInt() <= 299;
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (stop != Stop::none)
            return;
        // The body of an unexpected response is never read.
        if (!isSuccess(statusCode()))
            return end(Stop::badResponse);
        while (reply->bytesAvailable() > 0) {
            body += reply->read(readStep);
            if (body.size() > limit)
                return end(Stop::tooLarge);
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { end(Stop::deadline); });
    deadline.start(options.overallTimeout);
    if (!reply->isFinished())
        loop.exec();

    switch (stop) {
    case Stop::badResponse:
        return std::unexpected(CatCatalogError::badResponse());
    case Stop::tooLarge:
        return std::unexpected(CatCatalogError::tooLarge());
    case Stop::deadline:
        return std::unexpected(timedOutError());
    case Stop::cancelled:
        return std::unexpected(cancelledError());
    case Stop::none:
        break;
    }
    // A redirect that was refused (down to http, or too many) reports why, not its status.
    const QNetworkReply::NetworkError error = reply->error();
    // Nothing here aborts a reply without saying why above, so a cancelled one is Qt's idle
    // time-out, which it reports as "Operation canceled": the person cancelled nothing.
    if (error == QNetworkReply::OperationCanceledError)
        return std::unexpected(timedOutError());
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
    if (body.size() > limit)
        return std::unexpected(CatCatalogError::tooLarge());
    return body;
}

DOZEL_MODULE_ENTRY(HttpsModule) dozelHttpsModule() {
    static constexpr HttpsModule module{&HttpsTransfer::fetch};
    return &module;
}
