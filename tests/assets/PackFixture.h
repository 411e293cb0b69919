#pragma once

#include "assets/pack/AnimationManifest.h"
#include "support/TestImages.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <optional>

// Small packs made on the spot: PNG frames with a known visible area, and folders to put them in.
namespace PackFixture {

// A transparent image with `visible` filled in opaque orange.
inline QImage frameImage(QSize size, std::optional<QRect> visible = std::nullopt, int alpha = 255) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRect area = visible.value_or(QRect(QPoint(0, 0), size));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            image.setPixelColor(x, y, QColor(230, 140, 40, alpha));
    return image;
}

using TestImages::encode;

inline QByteArray png(QSize size, std::optional<QRect> visible = std::nullopt, int alpha = 255) {
    return encode(frameImage(size, visible, alpha));
}

// A PNG padded after its end to exactly `total` bytes; readers stop at the end chunk.
inline QByteArray paddedPng(qsizetype total, QSize size = QSize(4, 4)) {
    QByteArray bytes = png(size);
    bytes.append(QByteArray(total - bytes.size(), '\0'));
    return bytes;
}

inline AnimationManifest manifest(const QMap<QString, QStringList>& clips, double fps = 12) {
    AnimationManifest manifest;
    manifest.name = "Fixture";
    manifest.author = "Tests";
    manifest.rights = "Free to use";
    manifest.fps = fps;
    manifest.clips = clips;
    return manifest;
}

// A pack folder in a temporary directory.
class Folder {
public:
    Folder() { dir.emplace(); }

    QString path() const { return dir->path(); }
    QString pathOf(const QString& name) const { return dir->filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(pathOf(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    void writeManifest(const AnimationManifest& manifest) const {
        write("animation.json", manifest.toJson());
    }

private:
    std::optional<QTemporaryDir> dir;
};

} // namespace PackFixture
