/*
 * Answers HTTPS requests on the loopback address from a table of routes, including redirects,
 * stalled bodies and trickling ones. Each connection collects its bytes in a buffer until the
 * request header is complete; answer then counts the path, looks up its route and writes the
 * response. Everything runs on Qt signals, so an event loop must be turning while a test waits.
 */
#include "CatalogTestServer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

const CatalogTestServer::Identity& CatalogTestServer::identity() {
    // The static local runs openssl once per process, so servers and clients agree on one
    // certificate.
    static const Identity made = [] {
        QTemporaryDir folder;
        const QString certificate = folder.filePath("cert.pem");
        const QString key = folder.filePath("key.pem");
        QProcess openssl;
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", key, "-out", certificate, "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        openssl.waitForFinished(30'000);
        EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        QFile certificateFile(certificate);
        QFile keyFile(key);
        EXPECT_TRUE(certificateFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly));
        return Identity{QSslCertificate(&certificateFile, QSsl::Pem),
                        QSslKey(&keyFile, QSsl::Ec, QSsl::Pem)};
    }();
    return made;
}

CatalogTestServer::CatalogTestServer() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity().certificate);
    configuration.setPrivateKey(identity().key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients present no certificate
    m_server.setSslConfiguration(configuration);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* next = m_server.nextPendingConnection()) {
            auto* socket = static_cast<QSslSocket*>(next);
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            // The buffer must live as long as the socket, since a request may arrive in several
            // pieces; it is freed when the socket is destroyed.
            auto* buffer = new QByteArray;
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                if (buffer->contains("\r\n\r\n")) {
                    answer(socket, *buffer);
                    buffer->clear();
                }
            });
        }
    });
    // Port 0 lets the system choose a free port, which url reads back.
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
}

QUrl CatalogTestServer::url(const QString& path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void CatalogTestServer::answer(QSslSocket* socket, const QByteArray& request) {
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
    // Counted before anything is sent, so a request that stalls or gets a 404 is counted too.
    m_requests[path] += 1;
    const Route route = m_routes.value(path, Route{404, "not found"});

    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Test\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    // Announcing 1000 bytes keeps the client waiting for more. At one byte every 50 ms, a
    // trickling body would need about 50 seconds.
    const qsizetype length = route.trickle || route.stall ? 1000 : route.body.size();
    if (route.status != 204 && route.status != 304)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (route.stall)
        return;
    if (!route.trickle) {
        socket->write(route.body);
        // Closes only after the pending bytes have been written.
        socket->disconnectFromHost();
        return;
    }
    // The timer is a child of the socket, so the dripping stops when a disconnected socket is
    // deleted.
    auto* drip = new QTimer(socket);
    connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
    drip->start(50);
}
