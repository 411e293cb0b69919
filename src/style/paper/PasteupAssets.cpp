/*
 * Finds the painted ground on disk, decodes it and keeps it as scaled tiles, one for each device
 * pixel ratio asked for. A request looks in the tile map first; on a miss it takes the ready-made
 * small tile if that fits the ratio, else the full image, and passes either through tilePixmap. A
 * failed load is kept as an empty entry, so the files are not tried again until forgetUnusedTiles
 * clears it.
 */
#include "style/paper/PasteupAssets.h"

#include "style/resources/ResourceFolder.h"

#include <QDir>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <map>

QStringList PasteupAssets::plateDirectoryCandidates() {
    return ResourceFolder::candidates(QStringLiteral("Plates"), QStringLiteral("resources/plates"));
}

QString PasteupAssets::choosePlateDirectory(const QStringList& candidates) {
    return ResourceFolder::choose(candidates, QString::fromLatin1(probeFile));
}

QString PasteupAssets::plateDirectory() {
    // Chosen on the first call only: a plate put in place later goes unnoticed while the process
    // runs.
    static const QString found = choosePlateDirectory(plateDirectoryCandidates());
    return found;
}

namespace {

std::optional<QImage> loadPng(const QString& file) {
    QImageReader reader(file, "png");
    // Told the format outright, so that Qt does not load every image format plugin (and the
    // libraries behind them) to ask whether one of them would rather read it.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0)
        return std::nullopt;
    return image;
}

} // namespace

std::optional<QImage> PasteupAssets::loadPaintedGround(const QString& folder) {
    return loadPng(QDir(folder).filePath(QString::fromLatin1(probeFile)));
}

std::optional<QImage> PasteupAssets::loadSmallTile(const QString& folder) {
    auto image = loadPng(QDir(folder).filePath(QString::fromLatin1(smallTileFile)));
    const int side = static_cast<int>(tileSide);
    if (!image || image->size() != QSize(side, side))
        return std::nullopt;
    return image;
}

std::optional<QImage> PasteupAssets::paintedGround() {
    return loadPaintedGround(plateDirectory());
}

QPixmap PasteupAssets::tilePixmap(const QImage& image, double devicePixelRatio) {
    const int side = std::max(1, static_cast<int>(std::lround(tileSide * devicePixelRatio)));
    QPixmap tile = QPixmap::fromImage(
        image.width() == side && image.height() == side
            ? image
            : image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The ratio comes from the rounded side, so the tile measures exactly 512 points: at 1.1 the
    // side is 563 pixels and the ratio 563 / 512, not 1.1.
    tile.setDevicePixelRatio(double(side) / tileSide);
    return tile;
}

namespace {

// Nearly always one ratio per process; the file is read again for another.
std::map<double, std::optional<QPixmap>>& tiles() {
    static std::map<double, std::optional<QPixmap>> made;
    return made;
}

} // namespace

// A window counts as a holder only through its own copy of the pixmap, which raises the shared
// data's reference count; a bare reference from paintedGroundPixmap does not keep a tile.
void PasteupAssets::forgetUnusedTiles() {
    std::erase_if(tiles(), [](const auto& entry) {
        // Held here alone: no window's palette shares it.
        return !entry.second || entry.second->isDetached();
    });
}

const std::optional<QPixmap>& PasteupAssets::paintedGroundPixmap(double devicePixelRatio) {
    auto& tiles = ::tiles();
    auto found = tiles.find(devicePixelRatio);
    if (found == tiles.end()) {
        std::optional<QPixmap> tile;
        // Compares rounded pixel sides, so a ratio of 1.0005 (512.256 pixels) still takes the
        // ready-made file.
        const bool small = std::lround(tileSide * devicePixelRatio) == std::lround(tileSide);
        if (const auto ready = small ? loadSmallTile(plateDirectory()) : std::nullopt)
            tile = tilePixmap(*ready, devicePixelRatio);
        else if (const auto image = paintedGround())
            tile = tilePixmap(*image, devicePixelRatio);
        // Map entries do not move when others are added, so references returned earlier outlast
        // this insertion.
        found = tiles.emplace(devicePixelRatio, std::move(tile)).first;
    }
    return found->second;
}
