#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <optional>

// The painted ground behind the windows: an image file shown in tiles of 512 × 512 points,
// whatever its pixel size. Without it the ground colour is used.
namespace PasteupAssets {

inline constexpr char probeFile[] = "painted-ground.png";
// The tile for a device pixel ratio of 1, the ground already scaled to 512 pixels as
// `tilePixmap` scales it (art/plates writes both), so that the commonest tile is a quarter of the
// decoding and no scaling each time a window opens.
inline constexpr char smallTileFile[] = "painted-ground-512.png";
// The side of one tile in points.
inline constexpr double tileSide = 512;

// The folder of the plate, chosen once per process: the installed share/dozel/Plates, else the
// source tree's resources/plates (also when neither holds the probe file).
QString plateDirectory();
QStringList plateDirectoryCandidates();
QString choosePlateDirectory(const QStringList& candidates);

// The painted ground as read from its file; none when it is missing or unreadable. Not kept:
// only the tiles made from it stay in memory.
std::optional<QImage> paintedGround();
std::optional<QImage> loadPaintedGround(const QString& folder);
// The ready-made 512-pixel tile in the folder; none when it is missing or not that size.
std::optional<QImage> loadSmallTile(const QString& folder);

// The painted ground as a tile 512 points wide for a device pixel ratio, scaled once to that
// many pixels, so that painting it is a plain copy rather than a scaled draw at every repaint
// (GUI thread only; one per ratio, made on first use).
const std::optional<QPixmap>& paintedGroundPixmap(double devicePixelRatio = 1);
// Drops the tiles no window holds any more (a megabyte each), once the windows have closed; the
// next window makes its tile again. References to the dropped tiles become invalid.
void forgetUnusedTiles();
QPixmap tilePixmap(const QImage& image, double devicePixelRatio = 1);

} // namespace PasteupAssets
