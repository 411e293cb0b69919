#pragma once

#include "assets/catalog/CatCatalogClient.h"
#include "assets/catalog/CatCatalogEntry.h"
#include "assets/catalog/CatCatalogStore.h"
#include "assets/catalog/InstalledCat.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The state behind the catalog window and its three actions: refresh the catalog, install (or
// update) a cat from it, remove an installed cat. Lives on the GUI thread; the network, the
// decoding and the installing run on worker threads and report back to it. Failures are only
// ever published as text, never shown as dialogs.
class CatCatalogController : public QObject {
    Q_OBJECT

public:
    enum class Action { download, update, installed, busy };

    // Lists the installed cats at once, so a new window shows them before any network access.
    CatCatalogController(std::shared_ptr<CatCatalogStore> store, CatCatalogClient client,
                         std::optional<QUrl> url, QString appVersion,
                         std::function<bool()> canModify, std::function<void()> onChanged,
                         QObject* parent = nullptr);

    // The usable entries of the last catalog read, in document order.
    const std::vector<CatCatalogEntry>& entries() const { return m_entries; }
    // The installed cats, sorted by id, named in the current interface language.
    const std::vector<InstalledCat>& installed() const { return m_installed; }
    const QMap<QString, qint64>& installedVersions() const { return m_installedVersions; }
    // The cat being downloaded and installed.
    const std::optional<QString>& busyID() const { return m_busyID; }
    // The cat that this controller or any other one over the same store is changing now.
    std::optional<QString> changingID() const;
    bool refreshing() const { return m_refreshing; }
    // The text of the last failure, in the interface language of the moment; cleared by the
    // next success.
    std::optional<QString> errorMessage() const;

    const std::shared_ptr<CatCatalogStore>& store() const { return m_store; }
    const std::optional<QUrl>& url() const { return m_url; }
    const QString& appVersion() const { return m_appVersion; }

    // Reads the catalog anew; does nothing while a refresh runs.
    void refresh();
    // Downloads, verifies and installs the entry's cat; does nothing while an install runs or
    // while the animal may not change.
    void install(const CatCatalogEntry& entry);
    // Removes an installed cat at once; does nothing while an install runs or while the animal
    // may not change.
    void remove(const QString& id);

    Action action(const CatCatalogEntry& entry) const;
    // Installed cats the catalog no longer lists, sorted.
    QStringList installedOnlyIDs() const;
    // The installed cat's name, or the id itself.
    QString displayName(const QString& id) const;
    // Lists the installed cats again (another window may have changed them).
    void relist() { syncInstalled(); }

signals:
    void entriesChanged();
    void installedChanged();
    void busyIDChanged();
    void refreshingChanged();
    void errorMessageChanged();
    // After any of the above.
    void changed();

private:
    void syncInstalled();
    void setEntries(std::vector<CatCatalogEntry> entries);
    void setBusyID(std::optional<QString> id);
    void setRefreshing(bool refreshing);
    // The failure is kept as what writes its text, so a language chosen while it shows
    // rewrites it; an empty function clears it.
    void setErrorText(std::function<QString()> text);
    void publishFailure(const CatCatalogFailure& failure);
    void stopInstall(std::function<QString()> text);

    // Runs `work` on a worker thread and hands its result to `then` on the GUI thread, or to
    // `orphaned` when this object is gone by then.
    template <typename Work, typename Then, typename Orphaned>
    void runAway(Work work, Then then, Orphaned orphaned);
    template <typename Work, typename Then>
    void runAway(Work work, Then then) {
        runAway(std::move(work), std::move(then), [](auto&&) {});
    }

    // The install's later steps, each back on the GUI thread.
    void installDownloaded(const CatCatalogEntry& entry, QByteArray zip);
    void installPrepared(const CatCatalogEntry& entry, const QString& staged);

    std::vector<CatCatalogEntry> m_entries;
    std::vector<InstalledCat> m_installed;
    QMap<QString, qint64> m_installedVersions;
    std::optional<QString> m_busyID;
    bool m_refreshing = false;
    std::function<QString()> m_errorText;

    std::shared_ptr<CatCatalogStore> m_store;
    CatCatalogClient m_client;
    std::optional<QUrl> m_url;
    QString m_appVersion;
    std::function<bool()> m_canModify;
    std::function<void()> m_onChanged;
    // This controller's hold on the store's one change at a time, while it installs.
    std::shared_ptr<void> m_claim;
};
