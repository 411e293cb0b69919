/*
 * Reads the install root and serves what it finds, with packs and thumbnails kept in two caches.
 * Listing goes back to the disk on each call and accepts a folder only when its name matches its
 * manifest and its first sleep frame exists. A pack or thumbnail is looked up under m_lock, read
 * with the lock released, then stored under it again. Whoever changes the folders must call
 * emptyCaches afterwards, or the old images keep being served.
 */
#include "assets/catalog/CatCatalogStore.h"

#include "assets/catalog/CatCatalogFiles.h"
#include "assets/catalog/CatCatalogID.h"
#include "assets/catalog/CatDisplayName.h"
#include "assets/catalog/SemanticVersion.h"
#include "assets/io/BoundedFile.h"
#include "assets/pack/PackThumbnail.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <dirent.h>

namespace {

// The names directly inside `folder` that do not begin with ".", in listing order.
QStringList visibleNames(const QString& folder) {
    QStringList names;
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    // A root that doesn't exist yet gives an empty list, so installedCats reports no cats.
    if (!directory)
        return names;
    while (const dirent* entry = ::readdir(directory)) {
        if (entry->d_name[0] != '.')
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(directory);
    return names;
}

// The manifest of a cat folder that is a folder itself (not a link), read with its bound.
std::optional<AnimationManifest> readManifest(const QString& catFolder) {
    if (!CatCatalogFiles::isFolder(catFolder))
        return std::nullopt;
    auto folder = BoundedFile::Folder::open(catFolder);
    if (!folder)
        return std::nullopt;
    auto bytes = folder->read(AnimationPack::manifestFileName, AnimationPack::manifestByteLimit);
    if (!bytes)
        return std::nullopt;
    auto manifest = AnimationManifest::fromJson(*bytes);
    if (!manifest)
        return std::nullopt;
    return *manifest;
}

} // namespace

CatCatalogStore::CatCatalogStore(QString root)
    : m_root(std::move(root)) {}

QString CatCatalogStore::standardRoot() {
    const QString configured = qEnvironmentVariable("DOZEL_CATALOG_DIR");
    if (!configured.isEmpty())
        return configured;
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Dozel/Cats");
}

const std::shared_ptr<CatCatalogStore>& CatCatalogStore::standard() {
    // The root is settled once, at the first call; a later change of the environment variable has
    // no effect on this store.
    static const std::shared_ptr<CatCatalogStore> shared =
        std::make_shared<CatCatalogStore>(standardRoot());
    return shared;
}

QString CatCatalogStore::folder(const QString& id) const {
    return m_root + u'/' + id;
}

std::vector<InstalledCat> CatCatalogStore::installedCats(const QString& appVersion,
                                                         const QString& language) const {
    std::vector<InstalledCat> cats;
    for (const QString& name : visibleNames(m_root)) {
        if (!CatCatalogID::isValid(name) || CatCatalogID::isReserved(name))
            continue;
        const QString catFolder = folder(name);
        const auto manifest = readManifest(catFolder);
        // A folder renamed by hand is skipped, as its name and manifest id no longer agree. The
        // content version must be tested here because it is dereferenced below.
        if (!manifest || manifest->id != name || !manifest->contentVersion ||
            !SemanticVersion::supports(manifest->minAppVersion, appVersion))
            continue;
        const QStringList sleep = manifest->clips.value(toRaw(AnimationClip::sleep));
        // The empty test must come first: first() needs a list with at least one name.
        if (sleep.isEmpty() || !CatCatalogFiles::exists(catFolder + u'/' + sleep.first()))
            continue;
        cats.push_back({name, catFolder, *manifest->contentVersion,
                        CatDisplayName::resolve(manifest->names, manifest->name, language),
                        *manifest});
    }
    // readdir gives the names in no fixed order.
    std::sort(cats.begin(), cats.end(),
              [](const InstalledCat& a, const InstalledCat& b) { return a.id < b.id; });
    return cats;
}

std::optional<AnimationPack> CatCatalogStore::pack(const QString& id) {
    // Checked before the id is joined to the root, so an id such as "../x" can't reach a folder
    // elsewhere.
    if (!CatCatalogID::isValid(id))
        return std::nullopt;
    {
        const std::lock_guard lock(m_lock);
        if (const auto cached = m_packCache.constFind(id); cached != m_packCache.constEnd())
            return *cached;
    }
    const QString catFolder = folder(id);
    if (!CatCatalogFiles::isFolder(catFolder))
        return std::nullopt;
    auto loaded = AnimationPack::load(catFolder);
    if (!loaded)
        return std::nullopt;
    // Two threads that both missed the cache may each load the pack; the later insert replaces the
    // earlier one, and both get a result. A failed load isn't stored, so the next call tries
    // again.
    const std::lock_guard lock(m_lock);
    m_packCache.insert(id, *loaded);
    return *loaded;
}

std::optional<QImage> CatCatalogStore::thumbnail(const QString& id) {
    if (!CatCatalogID::isValid(id))
        return std::nullopt;
    {
        const std::lock_guard lock(m_lock);
        if (const auto cached = m_thumbnailCache.constFind(id);
            cached != m_thumbnailCache.constEnd())
            return *cached;
    }
    const QString catFolder = folder(id);
    // Reads the manifest alone, so asking for a thumbnail neither loads the whole pack nor fills
    // the pack cache.
    const auto manifest = readManifest(catFolder);
    if (!manifest)
        return std::nullopt;
    const auto thumbnail = packThumbnail(catFolder, *manifest);
    if (!thumbnail)
        return std::nullopt;
    const std::lock_guard lock(m_lock);
    m_thumbnailCache.insert(id, *thumbnail);
    return thumbnail;
}

// commit, remove and recoverInterruptedCommits call this while holding m_changeLock. It must not
// be called with m_lock held, since that mutex can't be locked twice by one thread.
void CatCatalogStore::emptyCaches() {
    const std::lock_guard lock(m_lock);
    m_packCache.clear();
    m_thumbnailCache.clear();
}
