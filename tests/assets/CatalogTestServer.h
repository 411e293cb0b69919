#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QUrl>

// A small HTTPS server on 127.0.0.1 for the catalog's network tests, with a self-signed
// certificate made when the tests start. Only clients told to trust that certificate reach it.
class CatalogTestServer : public QObject {
public:
    struct Route {
        int status = 200;
        QByteArray body;
        QByteArray location;  // sent as Location when not empty
        bool trickle = false; // send the body one byte at a time, slowly, never finishing
        bool stall = false;   // send the head, then nothing
    };

    // A certificate for 127.0.0.1 and its key, made once per process with openssl.
    struct Identity {
        QSslCertificate certificate;
        QSslKey key;
    };
    static const Identity& identity();

    CatalogTestServer();

    void serve(const QString& path, Route route) { m_routes[path] = std::move(route); }
    QUrl url(const QString& path) const;
    int requestCount(const QString& path) const { return m_requests.value(path); }

private:
    void answer(QSslSocket* socket, const QByteArray& request);

    QSslServer m_server;
    QMap<QString, Route> m_routes;
    QMap<QString, int> m_requests;
};
