/*
 * Finds the built-in packs on disk and serves what is read from them out of per-cat maps. The
 * candidates are narrowed to one directory, and `folder` turns a cat into its pack path or
 * nothing. `pack`, `manifest` and `thumbnail` each hand a loader to `cached`, which runs it only
 * on a miss; `thumbnail` also fills the manifest cache on its way. `preload` parks a worker's
 * future in `loading`, where `pack` picks it up. The worker runs only `loadFrom`, which touches
 * none of the maps.
 */
#include "assets/pack/BuiltinCats.h"

#include "assets/io/BoundedFile.h"
#include "assets/pack/PackThumbnail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <map>

namespace BuiltinCats {
namespace {

// Filled on success only, emptied only by `emptyCaches`: a failed lookup is tried again next time.
std::map<BuiltinCat, AnimationPack> packs;
std::map<BuiltinCat, AnimationManifest> manifests;
std::map<BuiltinCat, QImage> thumbnails;
// Loads begun by `preload`, each taken over by the first `pack` for its cat.
std::map<BuiltinCat, QFuture<std::optional<AnimationPack>>> loading;

std::optional<AnimationPack> loadFrom(const QString& path) {
    auto loaded = AnimationPack::load(path);
    if (!loaded)
        return std::nullopt;
    return *std::move(loaded);
}

template <typename T, typename Make>
std::optional<T> cached(std::map<BuiltinCat, T>& cache, BuiltinCat cat, Make make) {
    if (const auto found = cache.find(cat); found != cache.end())
        return found->second;
    std::optional<T> made = make();
    // Nothing is stored for an empty result, so a cat whose files appear later is found without
    // emptying the caches.
    if (made)
        cache.emplace(cat, *made);
    return made;
}

} // namespace

QStringList directoryCandidates() {
    QStringList candidates;
    // The executable's own path, even before (or without) an application object.
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // An executable at /usr/bin/dozel gives /usr/bin/../share/dozel/Cats, cleaned to
    // /usr/share/dozel/Cats.
    if (!executable.isEmpty())
        candidates.append(
            QDir::cleanPath(QFileInfo(executable).path() + QStringLiteral("/../share/dozel/Cats")));
    candidates.append(QStringLiteral(DOZEL_SOURCE_DIR "/assets/animations"));
    return candidates;
}

QString chooseDirectory(const QStringList& candidates) {
    const QString marker = toRaw(BuiltinCat::gingerPajama) + u'/' + AnimationPack::manifestFileName;
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(QDir(candidate).filePath(marker)))
            return candidate;
    }
    // Without a marker anywhere a path is still returned; `folder` checks each cat's manifest
    // there, so absent packs simply yield nothing.
    return candidates.isEmpty() ? QString() : candidates.last();
}

QString directory() {
    // Chosen once per run: `emptyCaches` does not reset it, so a better candidate appearing later
    // goes unnoticed.
    static const QString found = chooseDirectory(directoryCandidates());
    return found;
}

std::optional<QString> folder(BuiltinCat cat) {
    return folder(cat, directory());
}

std::optional<QString> folder(BuiltinCat cat, const QString& packsDirectory) {
    if (cat == BuiltinCat::drawn)
        return std::nullopt;
    const QString path = QDir(packsDirectory).filePath(toRaw(cat));
    if (!QFileInfo::exists(QDir(path).filePath(AnimationPack::manifestFileName)))
        return std::nullopt;
    return path;
}

std::optional<AnimationPack> pack(BuiltinCat cat) {
    return cached(packs, cat, [cat]() -> std::optional<AnimationPack> {
        if (const auto started = loading.find(cat); started != loading.end()) {
            // The entry is moved out and erased before the wait, so a failed preload is used up
            // too and the next call reads the folder directly instead of meeting the same failure
            // again.
            QFuture<std::optional<AnimationPack>> load = std::move(started->second);
            loading.erase(started);
            return load.result();
        }
        const auto path = folder(cat);
        return path ? loadFrom(*path) : std::nullopt;
    });
}

void preload(BuiltinCat cat) {
    if (packs.contains(cat) || loading.contains(cat))
        return;
    if (const auto path = folder(cat))
        loading.emplace(cat, QtConcurrent::run(loadFrom, *path));
}

std::optional<AnimationManifest> manifest(BuiltinCat cat) {
    return cached(manifests, cat, [cat]() -> std::optional<AnimationManifest> {
        const auto path = folder(cat);
        if (!path)
            return std::nullopt;
        // Even our own manifest is read like any other: no link, nothing past its limit.
        auto bytes = BoundedFile::read(QDir(*path).filePath(AnimationPack::manifestFileName),
                                       AnimationPack::manifestByteLimit);
        if (!bytes)
            return std::nullopt;
        auto decoded = AnimationManifest::fromJson(*bytes);
        if (!decoded)
            return std::nullopt;
        return *decoded;
    });
}

std::optional<QImage> thumbnail(BuiltinCat cat) {
    return cached(thumbnails, cat, [cat]() -> std::optional<QImage> {
        const auto path = folder(cat);
        const auto described = manifest(cat);
        if (!path || !described)
            return std::nullopt;
        return packThumbnail(*path, *described);
    });
}

void emptyCaches() {
    packs.clear();
    // Dropping a future neither cancels nor waits for its worker: the load runs to its end and its
    // result is discarded.
    loading.clear();
    manifests.clear();
    thumbnails.clear();
}

std::vector<BuiltinCat> selectable() {
    return selectable(directory());
}

std::vector<BuiltinCat> selectable(const QString& packsDirectory) {
    std::vector<BuiltinCat> cats;
    for (BuiltinCat cat : allBuiltinCats) {
        if (cat != BuiltinCat::drawn && folder(cat, packsDirectory))
            cats.push_back(cat);
    }
    // Added without a disk check, so the list is never empty.
    cats.push_back(BuiltinCat::drawn);
    return cats;
}

} // namespace BuiltinCats
