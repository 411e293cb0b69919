/*
 * Connects a model, a store in a temporary folder, a local server and one catalog view, with the
 * store shared by model and view. Tests call serveCat and serveCatalog, and install where needed,
 * before open(), then wait with refreshed() before they look at rows.
 */
#pragma once

#include "assets/CatalogTestPack.h"
#include "assets/CatalogTestServer.h"
#include "assets/catalog/CatCatalogStore.h"
#include "assets/catalog/CatChecksum.h"
#include "model/Clock.h"
#include "model/DozelModel.h"
#include "model/MemoryPreferences.h"
#include "support/WaitFor.h"
#include "windows/catalog/CatCatalogView.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

using TestWait::waitFor;

// A catalog window on a model of its own, over a store in a temporary folder and the catalog
// tests' HTTPS server on this machine.
class CatalogWindowFixture {
public:
    // Member initializers run before this body, so the store declared below already exists here.
    CatalogWindowFixture() {
        model = std::make_unique<DozelModel>(std::make_shared<MemoryPreferences>(), false,
                                             std::make_shared<ManualClock>(1'000'000'000),
                                             std::nullopt, store);
    }

    // The view refers to the model and goes first; the language a test chose is then dropped while
    // the model still exists.
    ~CatalogWindowFixture() {
        view.reset();
        if (model)
            model->selectLanguage(std::nullopt);
    }

    // The real client, trusting only the test server's certificate besides the system's.
    static CatCatalogClient client() {
        using namespace std::chrono_literals;
        CatCatalogClient::LiveOptions options;
        // Short limits let a stalled download fail within a test's wait.
        options.idleTimeout = 3s;
        options.overallTimeout = 10s;
        options.extraCaCertificates = {CatalogTestServer::identity().certificate.toPem()};
        return CatCatalogClient::live(options);
    }

    CatCatalogView& open(std::optional<QUrl> url) {
        // Destroys the old view before the new one is built; assignment alone would have both
        // alive for a moment.
        view.reset();
        view = std::make_unique<CatCatalogView>(*model, store,
                                                CatCatalogView::Source{client(), std::move(url)});
        view->show();
        return *view;
    }
    CatCatalogView& open() { return open(server->url(QStringLiteral("/catalog.json"))); }

    // Serves a cat's archive and returns its catalog entry.
    QJsonObject serveCat(const QString& id, qint64 version, QJsonObject extra = {},
                         CatalogTestServer::Route route = {}) {
        const QByteArray zip = CatalogTestPack::make(id, version).zip();
        const QString path = QStringLiteral("/cats/%1-%2.zip").arg(id).arg(version);
        // A body given in the route is served as it is, while the checksum stays that of the real
        // archive.
        if (route.body.isEmpty())
            route.body = zip;
        server->serve(path, route);
        QJsonObject entry{{"id", id},
                          {"version", version},
                          {"zipURL", server->url(path).toString()},
                          {"sha256", CatChecksum::hex(zip)}};
        // Inserted last, so an extra field replaces a standard one of the same key.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            entry.insert(it.key(), it.value());
        return entry;
    }

    void serveCatalog(const QJsonArray& cats) {
        server->serve(QStringLiteral("/catalog.json"),
                      {200, QJsonDocument(QJsonObject{{"version", 1}, {"cats", cats}}).toJson()});
    }

    void install(const QString& id, qint64 version) {
        // Writes straight into the store's folder without a download, so the model has to be told
        // to look again.
        CatalogTestPack::make(id, version).writeTo(store->folder(id));
        model->refreshInstalledCats();
    }

    // Needs an open view. A failed refresh counts as finished too; false means the wait ran out.
    bool refreshed() {
        return waitFor([&] { return !view->controller().refreshing(); });
    }

    // Declared first, so it is destroyed last and the folder outlives everything that uses it.
    QTemporaryDir folder;
    std::shared_ptr<CatCatalogStore> store =
        std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("Cats")));
    std::unique_ptr<CatalogTestServer> server = std::make_unique<CatalogTestServer>();
    std::unique_ptr<DozelModel> model;
    std::unique_ptr<CatCatalogView> view;
};
