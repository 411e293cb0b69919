/*
 * Drives the catalog controller through whole user actions (refresh, install, update, remove)
 * against an HTTPS server on this machine, so that checksum, size limit, redirect and cancellation
 * are tested with the real transport. A test registers archives with serveCat, passes the returned
 * entries to serveCatalog, then builds a controller and runs it through refreshed and installed.
 * Those two start an operation and wait for it to end; whether it succeeded is read afterwards
 * from errorMessage, installedVersions or the store.
 */
#include "CatalogTestPack.h"
#include "CatalogTestServer.h"
#include "assets/catalog/CatCatalogController.h"
#include "assets/catalog/CatChecksum.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using TestWait::waitFor;

using Action = CatCatalogController::Action;

// The catalog window's controller over the real client, against a catalog and archives served
// over HTTPS on this machine.
class CatalogEndToEnd : public testing::Test {
protected:
    CatCatalogClient client(qint64 limit = CatCatalogClient::byteLimit) const {
        return CatCatalogClient::live(options(limit));
    }
    static CatCatalogClient::LiveOptions options(qint64 limit = CatCatalogClient::byteLimit) {
        CatCatalogClient::LiveOptions options;
        options.limit = limit;
        options.idleTimeout = 2s;
        options.overallTimeout = 5s;
        // The server's certificate is self-signed, so the client has to be given it as an extra
        // authority or the TLS handshake would fail.
        options.extraCaCertificates = {CatalogTestServer::identity().certificate.toPem()};
        return options;
    }

    std::unique_ptr<CatCatalogController>
    makeController(CatCatalogClient transport, std::shared_ptr<CatCatalogStore> into = nullptr) {
        // A null `into` selects the fixture's store. The last callback counts into `changes`
        // through `this`, so the controller must not outlive the fixture; the tests keep it as a
        // local.
        return std::make_unique<CatCatalogController>(
            into ? into : store, std::move(transport), server.url("/catalog.json"), "0.1.0",
            [] { return true; }, [this] { ++changes; });
    }

    QJsonObject serveCat(const QString& id, qint64 version, const QByteArray& zip,
                         CatalogTestServer::Route route = {}) {
        const QString path = QStringLiteral("/cats/%1-%2.zip").arg(id).arg(version);
        // A route that brings its own body or redirect keeps it. The digest returned below is
        // still that of `zip`, so the entry announces the real archive whatever the route sends.
        if (route.body.isEmpty() && route.location.isEmpty())
            route.body = zip;
        server.serve(path, route);
        return {{"id", id},
                {"version", version},
                {"zipURL", server.url(path).toString()},
                {"sha256", CatChecksum::hex(zip)}};
    }

    void serveCatalog(const QJsonArray& cats) {
        server.serve("/catalog.json",
                     {200, QJsonDocument(QJsonObject{{"version", 1}, {"cats", cats}}).toJson()});
    }

    // True means only that the refresh ended in time. A refresh that failed also returns true and
    // leaves its reason in errorMessage.
    static bool refreshed(CatCatalogController& controller) {
        controller.refresh();
        return waitFor([&] { return !controller.refreshing(); });
    }
    static bool installed(CatCatalogController& controller, const CatCatalogEntry& entry) {
        controller.install(entry);
        return waitFor([&] { return !controller.busyID(); });
    }

    QTemporaryDir sandbox;
    // Members are initialised in order of declaration, so `sandbox` must stand above the store
    // that takes its path.
    std::shared_ptr<CatCatalogStore> store =
        std::make_shared<CatCatalogStore>(sandbox.filePath("Cats"));
    CatalogTestServer server;
    int changes = 0;
};

TEST_F(CatalogEndToEnd, InstallsUpdatesAndRemovesACat) {
    serveCatalog({serveCat("tabby", 1, CatalogTestPack::make("tabby", 1).zip())});
    const auto controller = makeController(client());
    ASSERT_TRUE(refreshed(*controller));
    ASSERT_EQ(controller->entries().size(), 1u)
        << controller->errorMessage().value_or("").toStdString();
    EXPECT_EQ(controller->action(controller->entries()[0]), Action::download);

    ASSERT_TRUE(installed(*controller, controller->entries()[0]));
    EXPECT_FALSE(controller->errorMessage()) << controller->errorMessage()->toStdString();
    EXPECT_EQ(controller->installedVersions(), (QMap<QString, qint64>{{"tabby", 1}}));
    EXPECT_EQ(controller->action(controller->entries()[0]), Action::installed);
    EXPECT_TRUE(store->pack("tabby").has_value());

    serveCatalog({serveCat("tabby", 2, CatalogTestPack::make("tabby", 2).zip())});
    ASSERT_TRUE(refreshed(*controller));
    ASSERT_EQ(controller->entries().size(), 1u);
    // Version 1 is installed and the catalog now announces 2, so the entry is offered as an update
    // and no longer as installed.
    EXPECT_EQ(controller->action(controller->entries()[0]), Action::update);
    ASSERT_TRUE(installed(*controller, controller->entries()[0]));
    EXPECT_EQ(controller->installedVersions(), (QMap<QString, qint64>{{"tabby", 2}}));
    EXPECT_EQ(store->pack("tabby").value().manifest().contentVersion, 2);

    controller->remove("tabby");
    EXPECT_TRUE(controller->installed().empty());
    // One change each for the install, the update and the removal; the two refreshes add none.
    EXPECT_EQ(changes, 3);
}

TEST_F(CatalogEndToEnd, RefusesBadDownloads) {
    const QByteArray zip = CatalogTestPack::make("tabby").zip();
    QJsonObject wrongSum = serveCat("wrong-sum", 1, zip);
    // The digest is well formed but belongs to other bytes, so the download itself completes and
    // only the comparison can refuse it.
    wrongSum["sha256"] = CatChecksum::hex("another archive");
    // 5000 bytes pass the 4096 given to the client below. The entry's checksum is correct, which
    // leaves the size as the only reason to refuse.
    const QByteArray oversized(5000, 'z');
    serveCatalog({wrongSum, serveCat("oversized", 1, oversized),
                  serveCat("downgraded", 1, zip,
                           {.status = 302, .location = "http://127.0.0.1:9/cats/downgraded.zip"})});
    const auto controller = makeController(client(4096));
    ASSERT_TRUE(refreshed(*controller));
    ASSERT_EQ(controller->entries().size(), 3u);

    // Each install is waited for before the message is read, so the message belongs to that entry.
    // An install that wrongly succeeds shows up as "(none)".
    const auto failureFor = [&](const CatCatalogEntry& entry) {
        EXPECT_TRUE(installed(*controller, entry));
        return controller->errorMessage().value_or("(none)");
    };
    EXPECT_EQ(failureFor(controller->entries()[0]),
              "Operation failed: The download did not match its checksum");
    EXPECT_EQ(failureFor(controller->entries()[1]),
              "Operation failed: The download exceeded the size limit");
    // This entry redirects from HTTPS to plain HTTP. Only the prefix of the message is fixed here,
    // not its reason.
    EXPECT_TRUE(failureFor(controller->entries()[2]).startsWith("Operation failed: "));
    EXPECT_TRUE(controller->installed().empty());
    EXPECT_EQ(changes, 0);
}

TEST_F(CatalogEndToEnd, ACancelEndsStalledAndTricklingDownloadsAtOnceAndInstallsNothing) {
    const QByteArray zip = CatalogTestPack::make("tabby").zip();
    // The stalled route sends headers and then no body, while the trickling one keeps sending
    // single bytes and so never falls idle for long.
    serveCatalog({serveCat("stalled", 1, zip, {.status = 200, .stall = true}),
                  serveCat("trickling", 1, zip, {.status = 200, .body = "x", .trickle = true})});
    // Timeouts far beyond the wait below: only the cancellation can end these transfers.
    CatCatalogClient::LiveOptions patient = options();
    patient.idleTimeout = 120s;
    patient.overallTimeout = 300s;
    patient.cancellation = std::make_shared<TransferCancellation>();
    // Both controllers get a copy of this client and share its cancellation object, so a single
    // cancel has to end both transfers.
    const CatCatalogClient transport = CatCatalogClient::live(patient);
    // One install at a time per store: the second cat goes into a store of its own.
    const auto otherStore = std::make_shared<CatCatalogStore>(sandbox.filePath("Other"));
    const auto stalled = makeController(transport);
    const auto trickling = makeController(transport, otherStore);
    ASSERT_TRUE(refreshed(*stalled));
    ASSERT_TRUE(refreshed(*trickling));
    ASSERT_EQ(stalled->entries().size(), 2u);
    stalled->install(stalled->entries()[0]);
    trickling->install(trickling->entries()[1]);
    // Cancelling before both requests have reached the server would test a transfer that never
    // began.
    ASSERT_TRUE(waitFor([&] {
        return server.requestCount("/cats/stalled-1.zip") == 1 &&
               server.requestCount("/cats/trickling-1.zip") == 1;
    }));

    patient.cancellation->cancel();
    EXPECT_TRUE(waitFor([&] { return !stalled->busyID() && !trickling->busyID(); }, 5'000));
    EXPECT_TRUE(stalled->installed().empty());
    EXPECT_TRUE(trickling->installed().empty());
    // Not even the root folders may exist: a cancelled download must end before the store writes
    // anything there.
    EXPECT_FALSE(QDir(sandbox.filePath("Cats")).exists());
    EXPECT_FALSE(QDir(sandbox.filePath("Other")).exists());

    // Nothing new starts once the switch is thrown: no request reaches the server.
    ASSERT_TRUE(refreshed(*stalled));
    EXPECT_TRUE(stalled->errorMessage().has_value());
    // The two requests are the first refresh of each controller. A third would mean that the
    // cancelled client still connects.
    EXPECT_EQ(server.requestCount("/catalog.json"), 2);
}

} // namespace
