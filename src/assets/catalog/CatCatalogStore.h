#pragma once

#include "assets/catalog/CatCatalogEntry.h"
#include "assets/catalog/CatCatalogError.h"
#include "assets/catalog/InstalledCat.h"
#include "assets/pack/AnimationPack.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>

#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The cats downloaded from the catalog: one flat pack folder per cat, named by its id, inside
// the install root. Lists them, loads and caches their packs and thumbnails, installs and
// removes them. Shared by reference: the model, the catalog window and the settings window hold
// the same store. Listing, packs and thumbnails may be asked from any thread; nothing here
// follows a link inside the root or reads a file without a bound.
class CatCatalogStore {
public:
    // A store on `root`; touches no file.
    explicit CatCatalogStore(QString root);

    // The one store of the application, made on first use: its root is DOZEL_CATALOG_DIR when
    // set and not empty (taken as it stands), else "Dozel/Cats" in the user's data folder.
    static const std::shared_ptr<CatCatalogStore>& standard();
    static QString standardRoot();

    const QString& root() const { return m_root; }
    QString folder(const QString& id) const;

    // The installed cats that can be shown with this application version, sorted by id, named
    // for `language`. Never fails: a cat with any problem is left out (and left on disk).
    std::vector<InstalledCat> installedCats(const QString& appVersion,
                                            const QString& language) const;

    // The cat's pack, cached until the caches are emptied; none for a malformed id or a pack
    // that does not load.
    std::optional<AnimationPack> pack(const QString& id);

    // The first sleep frame at most 132 pixels on its longer side, cropped to its visible
    // pixels; cached like packs.
    std::optional<QImage> thumbnail(const QString& id);

    void emptyCaches();

    // Installing, in two steps: `prepare` checks the archive, expands it in a private work
    // folder and validates the pack, giving a staged pack folder in the temporary folder;
    // `commit` swaps it into the root, keeping the previous version until the new one is in.
    // Slow: called off the main thread.
    std::expected<QString, CatCatalogFailure>
    prepare(const QByteArray& zip, const CatCatalogEntry& entry, const QString& appVersion) const;
    std::expected<void, CatCatalogFailure> commit(const QString& stagedFolder, const QString& id);

    // Finishes what a process killed in the middle of a commit left in the root: a new version
    // not yet swapped in goes; a previous version set aside goes too, unless the cat's folder
    // is missing, in which case it comes back. Only the one instance that owns the root may
    // call it, at start-up.
    void recoverInterruptedCommits();

    // Deletes an installed cat's folder.
    std::expected<void, CatCatalogFailure> remove(const QString& id);

    // One change of the installed cats at a time across every catalog window: an install holds
    // the claim from its download to its commit, a removal while it deletes. A window opened
    // again while an older one installs gets a new controller that knows nothing of that
    // install; the claim is what keeps the two apart. None while another change holds it; the
    // claim ends when its last copy is dropped.
    std::shared_ptr<void> claimChange(const QString& id);
    // The cat whose change holds the claim now.
    std::optional<QString> changingID() const;

private:
    struct ChangeClaim {
        std::mutex lock;
        std::optional<QString> id;
    };

    QString m_root;
    // Guards the two caches only; never held while files are read.
    std::mutex m_lock;
    QMap<QString, AnimationPack> m_packCache;
    QMap<QString, QImage> m_thumbnailCache;
    // One install or removal at a time, whoever asks: two windows installing the same cat
    // would otherwise swap folders under each other and strand a backup.
    std::mutex m_changeLock;
    // Shared with the claims handed out, so a claim may outlive the store.
    std::shared_ptr<ChangeClaim> m_claim = std::make_shared<ChangeClaim>();
};
