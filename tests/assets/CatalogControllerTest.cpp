/*
 * Drives the catalog controller against a real store in a temporary folder and a fake network that
 * answers by URL. The fixture supplies the two callbacks the controller uses, one asking whether
 * the cat may change now and one reporting that the installed cats changed. Refreshing and
 * installing return at once and finish later, so tests wait until refreshing() or busyID() clears
 * before they look at the outcome. The process's temporary folder is moved into the sandbox, which
 * lets a test see whether an install left anything behind.
 */
#include "CatalogTestPack.h"
#include "CatalogTestPrinters.h"
#include "assets/catalog/CatCatalogCoding.h"
#include "assets/catalog/CatCatalogController.h"
#include "assets/catalog/CatChecksum.h"
#include "localization/L10n.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using TestWait::waitFor;

using Action = CatCatalogController::Action;

CatCatalogEntry entryFor(const QString& id, qint64 version, const QByteArray& zip) {
    CatCatalogEntry entry;
    entry.id = id;
    entry.version = version;
    entry.zipURL = "https://cats.test/" + id + "-" + QString::number(version) + ".zip";
    entry.sha256 = CatChecksum::hex(zip);
    return entry;
}

// Writes only the four fields that entryFor fills in, so a decoded entry compares equal to the one
// it was made from.
QByteArray catalogOf(const std::vector<CatCatalogEntry>& entries) {
    QJsonArray cats;
    for (const CatCatalogEntry& e : entries)
        cats << QJsonObject{
            {"id", e.id}, {"version", e.version}, {"zipURL", e.zipURL}, {"sha256", e.sha256}};
    return QJsonDocument(QJsonObject{{"version", 1}, {"cats", cats}}).toJson();
}

// A transport serving fixed answers by URL, counting its calls.
// A transport serving fixed answers by URL, counting its calls and keeping the limit each
// asked for.
struct FakeNetwork {
    // A URL with no answer here fails with badResponse, so a test only registers what should
    // succeed or what should fail in a special way.
    QMap<QUrl, CatCatalogClient::Bytes> answers;
    // Atomic because the transport may run on another thread while the test reads the count. It
    // goes up before the lookup, so requests without an answer count too.
    std::atomic<int> calls = 0;

    // The returned client holds a pointer to this object, which must therefore outlive every
    // controller and all background work that can still call it.
    CatCatalogClient client() {
        return {[this](const QUrl& url, qint64 limit) -> CatCatalogClient::Bytes {
            ++calls;
            const std::lock_guard hold(lock);
            limits[url] = limit;
            return answers.value(url, std::unexpected(CatCatalogError::badResponse()));
        }};
    }
    // Returns -1 for a URL that was never requested, which cannot be confused with a real limit.
    qint64 limitAskedFor(const QUrl& url) {
        const std::lock_guard hold(lock);
        return limits.value(url, -1);
    }

private:
    std::mutex lock;
    QMap<QUrl, qint64> limits;
};

const QUrl catalogURL("https://cats.test/catalog.json");

class CatalogController : public testing::Test {
protected:
    // On Unix, Qt takes its temporary folder from TMPDIR, so staging folders made during an
    // install land in the sandbox, where temporaryLeftovers() can list them. The folder is created
    // first because the variable has to name an existing one.
    void SetUp() override {
        previousTemporary = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir().mkpath(sandbox.filePath("tmp")));
        qputenv("TMPDIR", QFile::encodeName(sandbox.filePath("tmp")));
    }
    // Runs before the fixture's members are destroyed, so TMPDIR stops pointing into the sandbox
    // before that folder is deleted.
    void TearDown() override { qputenv("TMPDIR", previousTemporary); }

    // The permission callback is wrapped in a lambda that reads the member on each call, so a test
    // can replace canModify after the controller exists. Controllers made in one test share the
    // store, the network and the change counter.
    std::unique_ptr<CatCatalogController> makeController(std::optional<QUrl> url = catalogURL) {
        return std::make_unique<CatCatalogController>(
            store, network.client(), url, "0.1.0", [this] { return canModify(); },
            [this] { ++changes; });
    }

    // Writes a pack straight into the store's folder, bypassing the controller. Tests call it
    // before makeController() so that the new controller finds the pack when it first lists the
    // store.
    void installOnDisk(const QString& id, qint64 version) {
        CatalogTestPack::make(id, version).writeTo(store->folder(id));
    }

    // Serves a cat's archive and returns its catalog entry.
    CatCatalogEntry offer(const QString& id, qint64 version) {
        const QByteArray zip = CatalogTestPack::make(id, version).zip();
        const CatCatalogEntry entry = entryFor(id, version, zip);
        // Registers the same bytes the digest was computed from. A test that wants a mismatch
        // alters the returned entry instead.
        network.answers[QUrl(entry.zipURL)] = zip;
        return entry;
    }

    // Tells only that no install is running any more. That holds after success, after failure and
    // when the install was refused at the start, so callers still have to check the message or the
    // installed cats.
    bool waitForInstall(const CatCatalogController& controller) {
        return waitFor([&] { return !controller.busyID(); });
    }

    QStringList temporaryLeftovers() const {
        return QDir(sandbox.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Declared before the store, whose initializer asks it for a path. Members are destroyed in
    // reverse order, so the folder also outlasts the fixture's use of the store.
    QTemporaryDir sandbox;
    QByteArray previousTemporary;
    std::shared_ptr<CatCatalogStore> store =
        std::make_shared<CatCatalogStore>(sandbox.filePath("Cats"));
    FakeNetwork network;
    std::function<bool()> canModify = [] { return true; };
    int changes = 0;
};

// The packs are written with b-cat first and listed with a-cat first, so the order comes from the
// id and not from creation. With no catalog loaded yet, both cats count as installed only, and an
// id that is not known serves as its own display name.
TEST_F(CatalogController, ListsInstalledCatsBeforeAnyNetworkAccess) {
    installOnDisk("b-cat", 2);
    installOnDisk("a-cat", 1);
    const auto controller = makeController();
    ASSERT_EQ(controller->installed().size(), 2u);
    EXPECT_EQ(controller->installed().front().id, "a-cat");
    EXPECT_EQ(controller->installedVersions(), (QMap<QString, qint64>{{"a-cat", 1}, {"b-cat", 2}}));
    EXPECT_TRUE(controller->entries().empty());
    EXPECT_EQ(controller->installedOnlyIDs(), QStringList({"a-cat", "b-cat"}));
    EXPECT_EQ(controller->displayName("a-cat"), "Test cat a-cat");
    EXPECT_EQ(controller->displayName("not-here"), "not-here");
    EXPECT_FALSE(controller->refreshing());
    EXPECT_FALSE(controller->busyID());
    EXPECT_FALSE(controller->errorMessage());
    EXPECT_EQ(network.calls, 0);
}

TEST_F(CatalogController, RefreshesTheCatalogOnce) {
    const auto withoutURL = makeController(std::nullopt);
    // Without a URL the failure is reported inside the call itself, so there is nothing to wait
    // for.
    withoutURL->refresh();
    EXPECT_EQ(withoutURL->errorMessage(), "Catalog is unavailable right now");
    EXPECT_FALSE(withoutURL->refreshing());

    const CatCatalogEntry tabby = offer("tabby", 1);
    network.answers[catalogURL] = catalogOf({tabby});
    const auto controller = makeController();
    controller->refresh();
    controller->refresh(); // ignored while the first runs
    EXPECT_TRUE(controller->refreshing());
    ASSERT_TRUE(waitFor([&] { return !controller->refreshing(); }));
    // One request after two calls shows that the second refresh was dropped and not queued.
    EXPECT_EQ(network.calls, 1);
    EXPECT_EQ(controller->entries(), std::vector<CatCatalogEntry>{tabby});
    EXPECT_FALSE(controller->errorMessage());
    // The document's own bound stops the transfer, not the far larger one of an archive.
    EXPECT_EQ(network.limitAskedFor(catalogURL), CatCatalogCoding::documentLimit);

    // A failing refresh keeps what was shown.
    network.answers[catalogURL] = QByteArray("{\"version\": 2, \"cats\": []}");
    controller->refresh();
    ASSERT_TRUE(waitFor([&] { return !controller->refreshing(); }));
    EXPECT_EQ(controller->entries(), std::vector<CatCatalogEntry>{tabby});
    EXPECT_EQ(controller->errorMessage(), "Operation failed: Unsupported catalog format: 2");

    // The JSON reader's English detail is not for the window: it would stay English in every
    // language.
    for (const QByteArray& document :
         {QByteArray("{\"version\": 1, \"cats\": [{}]}"), QByteArray("not json")}) {
        // The first document is valid JSON whose cat lacks the required fields, the second is not
        // JSON at all. Both end in the same translated message.
        network.answers[catalogURL] = document;
        controller->refresh();
        ASSERT_TRUE(waitFor([&] { return !controller->refreshing(); }));
        EXPECT_EQ(controller->errorMessage(),
                  "Operation failed: The server returned an unexpected response")
            << document.toStdString();
    }
}

TEST_F(CatalogController, AShownFailureFollowsTheLanguage) {
    network.answers[catalogURL] = QByteArray("{\"version\": 2, \"cats\": []}");
    const auto controller = makeController();
    controller->refresh();
    ASSERT_TRUE(waitFor([&] { return !controller->refreshing(); }));
    EXPECT_EQ(controller->errorMessage(), "Operation failed: Unsupported catalog format: 2");
    // Choosing another language while the window shows the failure rewrites it.
    L10n::setLanguage(AppLanguage::german);
    // No refresh runs between the two readings, so the controller must keep the failure itself and
    // word it when asked, not store finished text.
    const auto german = controller->errorMessage();
    // The language is shared by the whole process, so it is set back before the comparison and
    // later tests still see English messages.
    L10n::setLanguage(AppLanguage::english);
    EXPECT_EQ(german, "Vorgang fehlgeschlagen: Nicht unterstütztes Katalogformat: 2");
}

// The action follows from comparing versions: 1 installed and 2 offered gives update, 3 installed
// and 2 offered stays installed because there is no downgrade, and an id that is not in the store
// gives download. While an install runs, only its own entry turns busy and the others keep their
// action.
TEST_F(CatalogController, OffersTheActionForEachEntry) {
    installOnDisk("old", 1);
    installOnDisk("current", 3);
    const auto controller = makeController();
    const auto entry = [](const QString& id, qint64 version) {
        return entryFor(id, version, "zip");
    };
    EXPECT_EQ(controller->action(entry("old", 2)), Action::update);
    EXPECT_EQ(controller->action(entry("current", 2)), Action::installed);
    EXPECT_EQ(controller->action(entry("current", 3)), Action::installed);
    EXPECT_EQ(controller->action(entry("new", 1)), Action::download);

    // The entry being installed is busy, even when it is installed already.
    const CatCatalogEntry update = offer("current", 4);
    controller->install(update);
    EXPECT_EQ(controller->action(update), Action::busy);
    EXPECT_EQ(controller->action(entry("old", 2)), Action::update);
    ASSERT_TRUE(waitForInstall(*controller));
    EXPECT_EQ(controller->action(update), Action::installed);
}

TEST_F(CatalogController, InstallsAndRemovesACat) {
    const CatCatalogEntry tabby = offer("tabby", 1);
    const auto controller = makeController();
    controller->install(tabby);
    // busyID is set before install() returns, which is what makes the next two calls fall under
    // the one-at-a-time rule.
    ASSERT_EQ(controller->busyID(), "tabby");
    // Nothing else may start meanwhile.
    controller->install(offer("other", 1));
    // Had this removal been queued, tabby would be missing below. Had the second install run,
    // there would be two requests.
    controller->remove("tabby");
    ASSERT_TRUE(waitForInstall(*controller));
    EXPECT_EQ(network.calls, 1);
    EXPECT_EQ(controller->installedVersions(), (QMap<QString, qint64>{{"tabby", 1}}));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(controller->errorMessage());
    EXPECT_TRUE(temporaryLeftovers().isEmpty());

    // Removal finishes within the call, so its result is checked without waiting.
    controller->remove("tabby");
    EXPECT_TRUE(controller->installed().empty());
    EXPECT_EQ(changes, 2);
    controller->remove("tabby"); // no longer installed: the file system's failure is shown
    ASSERT_TRUE(controller->errorMessage());
    // Only the prefix is compared, since the rest is the file system's own wording. The change
    // counter stays at 2 because a failed removal changes nothing.
    EXPECT_TRUE(controller->errorMessage()->startsWith("Operation failed: "));
    EXPECT_EQ(changes, 2);
}

// An install asks three times: before it starts, after the download and before the commit. Each
// case lets the answers turn to false one step later, and whichever step refuses, nothing may be
// installed, reported as a change or left in the temporary folder.
TEST_F(CatalogController, AsksWhetherTheAnimalMayChangeAtEveryStep) {
    const CatCatalogEntry tabby = offer("tabby", 1);
    struct Case {
        const char* what;
        int allowedAsks; // canModify answers true this many times, then false
        std::optional<QString> message;
        int downloads;
    };
    const Case cases[] = {
        {"before anything", 0, std::nullopt, 0},
        {"after the download", 1, "Stop the break before changing the cat.", 1},
        {"before the commit", 2, "Stop the break before changing the cat.", 1},
    };
    for (const Case& c : cases) {
        int asks = 0;
        // The post-increment compares the number of earlier asks. With allowedAsks at 1, the first
        // ask sees 0 and passes and the second sees 1 and is refused, which is after the download,
        // so one request is expected.
        canModify = [&] { return asks++ < c.allowedAsks; };
        network.calls = 0;
        const auto controller = makeController();
        int published = 0;
        QObject::connect(controller.get(), &CatCatalogController::changed, [&] { ++published; });
        controller->install(tabby);
        ASSERT_TRUE(waitForInstall(*controller)) << c.what;
        EXPECT_EQ(controller->errorMessage(), c.message) << c.what;
        EXPECT_EQ(network.calls, c.downloads) << c.what;
        EXPECT_TRUE(controller->installed().empty()) << c.what;
        EXPECT_EQ(changes, 0) << c.what;
        EXPECT_TRUE(temporaryLeftovers().isEmpty()) << c.what;
        // A refusal at the first ask is silent: there is no message, and the changed signal is not
        // emitted even once.
        if (c.allowedAsks == 0) {
            EXPECT_EQ(published, 0);
        }
    }
    // Removal asks too.
    installOnDisk("spotty", 1);
    canModify = [] { return false; };
    const auto controller = makeController();
    // A refused removal keeps the cat and, unlike an install stopped halfway, shows no message.
    controller->remove("spotty");
    EXPECT_EQ(controller->installed().size(), 1u);
    EXPECT_FALSE(controller->errorMessage());
}

TEST_F(CatalogController, PublishesAFailedDownload) {
    CatCatalogEntry tabby = offer("tabby", 1);
    // The archive is still served, but the entry now carries the digest of other bytes, so the
    // failure arises after the transfer and not from a missing answer.
    tabby.sha256 = CatChecksum::hex("another archive");
    const auto controller = makeController();
    controller->install(tabby);
    ASSERT_TRUE(waitForInstall(*controller));
    EXPECT_EQ(controller->errorMessage(),
              "Operation failed: The download did not match its checksum");
    EXPECT_TRUE(controller->installed().empty());
    EXPECT_EQ(changes, 0);
}

TEST_F(CatalogController, DropsResultsForAControllerThatIsGone) {
    const CatCatalogEntry tabby = offer("tabby", 1);
    network.answers[catalogURL] = catalogOf({tabby});
    std::unique_ptr<CatCatalogController> controller = makeController();
    // The window closes while the archive is being prepared, after the download was accepted.
    int asks = 0;
    // The second ask comes after the download, as the cases of the permission test show. The
    // controller is destroyed through a queued call because it is itself running this callback,
    // and a direct reset would delete it in the middle of its own code.
    canModify = [&] {
        if (++asks == 2)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { controller.reset(); }, Qt::QueuedConnection);
        return true;
    };
    controller->refresh();
    // Started while the refresh may still be running, so both kinds of result can arrive after the
    // controller is gone.
    controller->install(tabby);
    ASSERT_TRUE(waitFor([&] { return !controller; }));
    // The work itself still finishes; its report is dropped and its staged pack removed.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        // Waiting for the thread pool to be idle also protects the fixture: a running task may
        // still use the fake network and the store, which are destroyed when the test ends.
        return QThreadPool::globalInstance()->activeThreadCount() == 0 &&
               temporaryLeftovers().isEmpty();
    }));
    EXPECT_EQ(changes, 0);
    // Asks the store directly, as no controller is left. The download had been accepted, yet
    // nothing was committed.
    EXPECT_TRUE(store->installedCats("0.1.0", "en").empty());
}

} // namespace
