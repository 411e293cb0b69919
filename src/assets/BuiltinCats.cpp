/*
 * Finds the folder of the built-in cats once per process and serves packs, manifests and
 * thumbnails from it. A lookup goes from directory() through folder() to a loader, and its result
 * is kept in a map for later calls; thumbnail() also goes through manifest() and so fills that map
 * as well. Failures along the way become nullopt. The maps are shared by all callers and have no
 * lock, so calls must not overlap on different threads.
 */
#include "assets/BuiltinCats.h"

#include "assets/AlphaBytes.h"
#include "assets/BoundedFile.h"
#include "assets/ImageCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace BuiltinCats {
namespace {

const QString manifestName = QStringLiteral("animation.json");
constexpr int thumbnailSide = 132;

// Filled on success only, never replaced: a failed lookup is tried again next time.
std::map<BuiltinCat, AnimationPack> packs;
// Kept apart from packs, so a cat can be described without decoding its frames.
std::map<BuiltinCat, AnimationManifest> manifests;
std::map<BuiltinCat, QImage> thumbnails;

// Calls make only when the cat is not in the map yet, and returns a copy, so callers cannot change
// what is stored.
template <typename T, typename Make>
std::optional<T> cached(std::map<BuiltinCat, T>& cache, BuiltinCat cat, Make make) {
    if (const auto found = cache.find(cat); found != cache.end())
        return found->second;
    std::optional<T> made = make();
    if (made)
        cache.emplace(cat, *made);
    return made;
}

// Even our own packs are read like any other: no links, nothing past its limit.
std::optional<QByteArray> readPackFile(const QString& folderPath, const QString& name,
                                       qint64 limit) {
    auto packFolder = BoundedFile::Folder::open(folderPath);
    if (!packFolder)
        return std::nullopt;
    auto bytes = packFolder->read(name, limit);
    if (!bytes)
        return std::nullopt;
    return *bytes;
}

} // namespace

QStringList directoryCandidates() {
    QStringList candidates;
    // The executable's own path, even before (or without) an application object.
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // An executable at /usr/bin/dozel gives /usr/share/dozel/Cats. When the link cannot be read,
    // the source folder is the only candidate.
    if (!executable.isEmpty())
        candidates.append(
            QDir::cleanPath(QFileInfo(executable).path() + QStringLiteral("/../share/dozel/Cats")));
    candidates.append(QStringLiteral(DOZEL_SOURCE_DIR "/assets/animations"));
    return candidates;
}

QString chooseDirectory(const QStringList& candidates) {
    // One cat's manifest stands for the whole set: a folder without it is passed over even if it
    // holds other cats.
    const QString marker = toRaw(BuiltinCat::gingerPajama) + u'/' + manifestName;
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(QDir(candidate).filePath(marker)))
            return candidate;
    }
    // With no match the last candidate is still returned, and folder() then finds no manifest in
    // it and gives nullopt.
    return candidates.isEmpty() ? QString() : candidates.last();
}

QString directory() {
    // Chosen on the first call and kept until exit, so a folder installed later is not noticed.
    static const QString found = chooseDirectory(directoryCandidates());
    return found;
}

std::optional<QString> folder(BuiltinCat cat) {
    if (cat == BuiltinCat::drawn)
        return std::nullopt;
    const QString path = QDir(directory()).filePath(toRaw(cat));
    if (!QFileInfo::exists(QDir(path).filePath(manifestName)))
        return std::nullopt;
    return path;
}

std::optional<AnimationPack> pack(BuiltinCat cat) {
    return cached(packs, cat, [cat]() -> std::optional<AnimationPack> {
        const auto path = folder(cat);
        if (!path)
            return std::nullopt;
        auto loaded = AnimationPack::load(*path);
        if (!loaded)
            return std::nullopt;
        return *loaded;
    });
}

std::optional<AnimationManifest> manifest(BuiltinCat cat) {
    return cached(manifests, cat, [cat]() -> std::optional<AnimationManifest> {
        const auto path = folder(cat);
        if (!path)
            return std::nullopt;
        auto bytes = readPackFile(*path, manifestName, AnimationPack::manifestByteLimit);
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
        // A manifest without a sleep clip gives an empty list here, which is why isEmpty() is
        // tested before first().
        const QStringList sleep = described->clips.value(QStringLiteral("sleep"));
        // The manifest is not validated here, so its first sleep name must still be a plain
        // file name inside the pack folder before it is opened.
        if (sleep.isEmpty() || !AnimationPack::isValidFrameName(sleep.first()))
            return std::nullopt;
        auto bytes = readPackFile(*path, sleep.first(), AnimationPack::frameByteLimit);
        if (!bytes)
            return std::nullopt;
        // The format is taken from the bytes, not from the file name's ending.
        const auto image = ImageCodec::decode(*bytes, ImageCodec::sniff(*bytes), thumbnailSide);
        if (!image)
            return std::nullopt;
        return dozelCropToContent(*image);
    });
}

// Lists the cats whose folder has a manifest, in the order of allBuiltinCats. The drawn cat needs
// no files and goes last, so the list is never empty.
std::vector<BuiltinCat> selectable() {
    std::vector<BuiltinCat> cats;
    for (BuiltinCat cat : allBuiltinCats) {
        if (cat != BuiltinCat::drawn && folder(cat))
            cats.push_back(cat);
    }
    cats.push_back(BuiltinCat::drawn);
    return cats;
}

} // namespace BuiltinCats

// Cuts the image down to its visible bounds. When the alpha cannot be read, no bounds are found or
// the copy fails, the whole image comes back, so a usable image never turns into a null one.
QImage dozelCropToContent(const QImage& image) {
    const auto alpha = alphaBytes(image);
    if (!alpha)
        return image;
    const auto bounds = visibleBounds(*alpha, image.width());
    if (!bounds)
        return image;
    const QImage cropped = image.copy(*bounds);
    return cropped.isNull() ? image : cropped;
}
