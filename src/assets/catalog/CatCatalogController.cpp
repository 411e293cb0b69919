/*
 * Keeps the catalog state on the GUI thread and pushes slow work to the global thread pool through
 * runAway, whose results return as queued calls. An install is a chain: install takes the store's
 * claim and marks the id busy, the download leads to installDownloaded, the staged folder to
 * installPrepared, and its commit to a relisting of the installed cats. Wherever the chain ends on
 * a live controller, setBusyID is called with no id, which also releases the claim. State is
 * stored before its signals go out, so listeners read the new values.
 */
#include "assets/catalog/CatCatalogController.h"

#include "assets/catalog/CatCatalogCoding.h"
#include "assets/catalog/CatCatalogFiles.h"
#include "assets/catalog/CatCatalogLocation.h"
#include "localization/L10n.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Calls itself at most once: the replacement failure holds a CatCatalogError, so the second pass
// goes straight to the general text.
QString failureText(const CatCatalogFailure& failure) {
    // A document the JSON reader refuses is the host's fault. The reader's detail is English
    // and meant for the catalog's author, so the window says what it means to the person.
    if (std::holds_alternative<JsonError>(failure))
        return failureText(CatCatalogError::badResponse());
    return L10n::text("操作失败：{0}").replace(QStringLiteral("{0}"), describe(failure));
}

// A function rather than a string, because stopInstall keeps it and calls it again whenever the
// message is read.
QString mayNotChangeText() {
    return L10n::text("请先停止休息，再更换猫咪。");
}

} // namespace

// The store must not be null and canModify must be callable, since both are used unchecked; url
// and onChanged may be empty.
CatCatalogController::CatCatalogController(std::shared_ptr<CatCatalogStore> store,
                                           CatCatalogClient client, std::optional<QUrl> url,
                                           QString appVersion, std::function<bool()> canModify,
                                           std::function<void()> onChanged, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_client(std::move(client))
    , m_url(std::move(url))
    , m_appVersion(std::move(appVersion))
    , m_canModify(std::move(canModify))
    , m_onChanged(std::move(onChanged)) {
    syncInstalled();
}

namespace {

// A worker's result on its way to the GUI thread. One that is never handed over (the
// controller is gone, or the application quit before its event loop ran the call) goes to
// `orphaned` when the parcel goes, so nothing the work left behind outlives it.
template <typename Result, typename Orphaned>
struct Parcel {
    Parcel(Result result, Orphaned orphaned)
        : result(std::move(result))
        , orphaned(std::move(orphaned)) {}
    // Not copyable, so one result can reach `orphaned` at most once; the closures share the parcel
    // through a shared_ptr instead.
    Parcel(const Parcel&) = delete;
    Parcel& operator=(const Parcel&) = delete;

    std::optional<Result> result;
    Orphaned orphaned;

    Result take() {
        // Moving out of the optional leaves it engaged, so it is reset as well. Otherwise the
        // destructor would pass the moved-from value to `orphaned` after a normal delivery.
        Result taken = std::move(*result);
        result.reset();
        return taken;
    }
    // Runs on whichever thread drops the last reference, so `orphaned` must not touch GUI state.
    ~Parcel() {
        if (result)
            orphaned(take());
    }
};

} // namespace

template <typename Work, typename Then, typename Orphaned>
void CatCatalogController::runAway(Work work, Then then, Orphaned orphaned) {
    // The controller may be gone when the work ends (the window rebuilt it): the guard drops
    // the result then. The pool's workers are plain threads, so the result comes back through
    // a queued call on the application object, which lives on the GUI thread.
    QPointer<CatCatalogController> guard(this);
    // The pool takes a copyable function, so everything that work, then and orphaned capture must
    // be copyable too.
    QThreadPool::globalInstance()->start([guard, work = std::move(work), then = std::move(then),
                                          orphaned = std::move(orphaned)]() mutable {
        using Result = decltype(work());
        // The work runs here, on the worker. It must rely on its own captures, since the
        // controller can be destroyed meanwhile.
        auto parcel = std::make_shared<Parcel<Result, Orphaned>>(work(), std::move(orphaned));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, parcel, then = std::move(then)]() mutable {
                // Tested on the GUI thread, where the controller lives, so it cannot vanish
                // between the test and the call. If it is gone, the parcel dies with this closure
                // and `orphaned` gets the result.
                if (guard)
                    then(*guard, parcel->take());
            },
            Qt::QueuedConnection);
    });
}

void CatCatalogController::syncInstalled() {
    m_installed = m_store->installedCats(CatCatalogLocation::appVersion(), toRaw(L10n::language()));
    // Rebuilt from nothing, so a removed cat leaves no version behind. List and map are both
    // complete before the first signal.
    m_installedVersions.clear();
    for (const InstalledCat& cat : m_installed)
        m_installedVersions.insert(cat.id, cat.contentVersion);
    emit installedChanged();
    emit changed();
}

void CatCatalogController::setEntries(std::vector<CatCatalogEntry> entries) {
    m_entries = std::move(entries);
    emit entriesChanged();
    emit changed();
}

void CatCatalogController::setBusyID(std::optional<QString> id) {
    // The claim goes before the comparison and the signals: it is released even if no id was set,
    // and listeners find this controller's hold already gone.
    if (!id)
        m_claim.reset();
    if (m_busyID == id)
        return;
    m_busyID = std::move(id);
    emit busyIDChanged();
    emit changed();
}

void CatCatalogController::setRefreshing(bool refreshing) {
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    emit refreshingChanged();
    emit changed();
}

std::optional<QString> CatCatalogController::errorMessage() const {
    if (!m_errorText)
        return std::nullopt;
    return m_errorText();
}

// Compares the texts rather than the functions, which have no equality. The same failure twice in
// a row therefore emits nothing, and an empty function over an empty one is silent as well.
void CatCatalogController::setErrorText(std::function<QString()> text) {
    const auto before = errorMessage();
    m_errorText = std::move(text);
    if (errorMessage() == before)
        return;
    emit errorMessageChanged();
    emit changed();
}

void CatCatalogController::publishFailure(const CatCatalogFailure& failure) {
    // Captures the failure by value, because the text is written long after the caller's object is
    // gone.
    setErrorText([failure] { return failureText(failure); });
}

void CatCatalogController::refresh() {
    if (m_refreshing)
        return;
    setRefreshing(true);
    // Done even without a catalog address, so changes made to the store elsewhere show up in
    // either case.
    syncInstalled();
    if (!m_url) {
        setErrorText([] { return L10n::text("目录暂时不可用"); });
        setRefreshing(false);
        return;
    }
    // Client, address and version are copied into the work, which keeps the worker away from the
    // controller's members.
    runAway(
        [client = m_client, url = *m_url, appVersion = m_appVersion]
        -> std::expected<std::vector<CatCatalogEntry>, CatCatalogFailure> {
            const auto bytes = client.fetch(url, CatCatalogCoding::documentLimit);
            if (!bytes)
                return std::unexpected(bytes.error());
            return CatCatalogCoding::decode(*bytes, appVersion);
        },
        [](CatCatalogController& self,
           std::expected<std::vector<CatCatalogEntry>, CatCatalogFailure> result) {
            // A failure leaves the entries of the last good read in place and only sets the
            // message. The refreshing flag falls last, so whoever waits for it sees the final
            // entries and message.
            if (result) {
                self.setEntries(std::move(*result));
                self.setErrorText({});
            } else {
                self.publishFailure(result.error());
            }
            self.setRefreshing(false);
        });
}

void CatCatalogController::install(const CatCatalogEntry& entry) {
    if (m_busyID || !m_canModify())
        return;
    // Another window's controller may be changing the store.
    m_claim = m_store->claimChange(entry.id);
    // No claim means the store is already being changed; nothing has been marked busy yet, so
    // there is nothing to undo.
    if (!m_claim)
        return;
    setBusyID(entry.id);
    // The entry is captured by copy: a refresh may finish during the download and replace the
    // vector that the reference points into.
    runAway([client = m_client, entry] { return client.download(entry); },
            [entry](CatCatalogController& self, CatCatalogClient::Bytes zip) {
                // The message is set before the id is cleared, so a listener that sees the install
                // end can already read why.
                if (!zip) {
                    self.publishFailure(zip.error());
                    self.setBusyID(std::nullopt);
                    return;
                }
                self.installDownloaded(entry, std::move(*zip));
            });
}

void CatCatalogController::installDownloaded(const CatCatalogEntry& entry, QByteArray zip) {
    // A break may have begun while the archive was downloading.
    if (!m_canModify())
        return stopInstall(mayNotChangeText);
    // Holding the store by shared_ptr keeps it alive for the worker even if the controller goes
    // first.
    runAway([store = m_store, entry, zip = std::move(zip),
             appVersion = m_appVersion] { return store->prepare(zip, entry, appVersion); },
            [entry](CatCatalogController& self, std::expected<QString, CatCatalogFailure> staged) {
                if (!staged) {
                    self.publishFailure(staged.error());
                    self.setBusyID(std::nullopt);
                    return;
                }
                self.installPrepared(entry, *staged);
            },
            [](std::expected<QString, CatCatalogFailure> staged) {
                // The window closed meanwhile: nothing will commit the staged pack.
                if (staged)
                    (void)CatCatalogFiles::removeTree(*staged);
            });
}

void CatCatalogController::installPrepared(const CatCatalogEntry& entry, const QString& staged) {
    // Preparing takes a while too: ask once more right before the pack is committed.
    if (!m_canModify()) {
        (void)CatCatalogFiles::removeTree(staged);
        return stopInstall(mayNotChangeText);
    }
    runAway(
        [store = m_store, staged, id = entry.id] {
            // Commit and clean-up share one piece of work, so a failed commit clears its staged
            // folder even when no controller is left to hear of it.
            auto committed = store->commit(staged, id);
            // A staged pack that did not make it into the root is of no further use.
            if (!committed && CatCatalogFiles::exists(staged))
                (void)CatCatalogFiles::removeTree(staged);
            return committed;
        },
        [](CatCatalogController& self, std::expected<void, CatCatalogFailure> committed) {
            if (!committed) {
                self.publishFailure(committed.error());
                self.setBusyID(std::nullopt);
                return;
            }
            // Relisted while the id is still busy, so action() goes from busy straight to
            // installed and never shows download or update in between.
            self.syncInstalled();
            if (self.m_onChanged)
                self.m_onChanged();
            self.setErrorText({});
            self.setBusyID(std::nullopt);
        });
}

void CatCatalogController::stopInstall(std::function<QString()> text) {
    setErrorText(std::move(text));
    setBusyID(std::nullopt);
}

// Runs entirely on the calling thread and never sets m_busyID. The claim is a local, so every
// return releases it.
void CatCatalogController::remove(const QString& id) {
    if (m_busyID || !m_canModify())
        return;
    const auto claim = m_store->claimChange(id);
    if (!claim)
        return;
    if (auto removed = m_store->remove(id); !removed) {
        publishFailure(removed.error());
        return;
    }
    syncInstalled();
    if (m_onChanged)
        m_onChanged();
    setErrorText({});
}

std::optional<QString> CatCatalogController::changingID() const {
    return m_busyID ? m_busyID : m_store->changingID();
}

// Busy outranks the version comparison. With version 3 installed, an entry of version 5 gives
// update; with 5 installed, an entry of 5 or 4 gives installed, so an older entry is not offered
// as an update.
CatCatalogController::Action CatCatalogController::action(const CatCatalogEntry& entry) const {
    if (changingID() == entry.id)
        return Action::busy;
    if (const auto installed = m_installedVersions.constFind(entry.id);
        installed != m_installedVersions.constEnd())
        return *installed < entry.version ? Action::update : Action::installed;
    return Action::download;
}

// Before the first successful refresh there are no entries, so every installed id is returned.
QStringList CatCatalogController::installedOnlyIDs() const {
    QStringList ids;
    for (auto it = m_installedVersions.begin(); it != m_installedVersions.end(); ++it) {
        const bool listed = std::any_of(m_entries.begin(), m_entries.end(),
                                        [&](const CatCatalogEntry& e) { return e.id == it.key(); });
        if (!listed)
            ids << it.key();
    }
    ids.sort();
    return ids;
}

QString CatCatalogController::displayName(const QString& id) const {
    for (const InstalledCat& cat : m_installed) {
        if (cat.id == id)
            return cat.displayName;
    }
    return id;
}
