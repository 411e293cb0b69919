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
// The side of one tile in points.
inline constexpr double tileSide = 512;

// The folder of the plate, chosen once per process: the installed share/dozel/Plates, else the
// source tree's resources/plates (also when neither holds the probe file).
QString plateDirectory();
QStringList plateDirectoryCandidates();
QString choosePlateDirectory(const QStringList& candidates);

// The painted ground, loaded once per process; none when it is missing or unreadable.
const std::optional<QImage>& paintedGround();
std::optional<QImage> loadPaintedGround(const QString& folder);

// The painted ground as a pixmap whose device pixel ratio makes it 512 points wide (GUI thread
// only; made once).
const std::optional<QPixmap>& paintedGroundPixmap();
QPixmap tilePixmap(const QImage& image);

} // namespace PasteupAssets
