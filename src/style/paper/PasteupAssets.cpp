#include "style/paper/PasteupAssets.h"

#include "style/resources/ResourceFolder.h"

#include <QDir>
#include <QImageReader>

QStringList PasteupAssets::plateDirectoryCandidates() {
    return ResourceFolder::candidates(QStringLiteral("Plates"), QStringLiteral("resources/plates"));
}

QString PasteupAssets::choosePlateDirectory(const QStringList& candidates) {
    return ResourceFolder::choose(candidates, QString::fromLatin1(probeFile));
}

QString PasteupAssets::plateDirectory() {
    static const QString found = choosePlateDirectory(plateDirectoryCandidates());
    return found;
}

std::optional<QImage> PasteupAssets::loadPaintedGround(const QString& folder) {
    QImageReader reader(QDir(folder).filePath(QString::fromLatin1(probeFile)), "png");
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0)
        return std::nullopt;
    return image;
}

const std::optional<QImage>& PasteupAssets::paintedGround() {
    static const std::optional<QImage> loaded = loadPaintedGround(plateDirectory());
    return loaded;
}

QPixmap PasteupAssets::tilePixmap(const QImage& image) {
    QPixmap tile = QPixmap::fromImage(image);
    tile.setDevicePixelRatio(double(image.width()) / tileSide);
    return tile;
}

const std::optional<QPixmap>& PasteupAssets::paintedGroundPixmap() {
    static const std::optional<QPixmap> tile = []() -> std::optional<QPixmap> {
        if (const auto& image = paintedGround())
            return tilePixmap(*image);
        return std::nullopt;
    }();
    return tile;
}
