/*
 * Builds the pictures, photos and animation packs that the model tests feed in. Photos are drawn
 * pixel by pixel, encoded as PNG and decoded by AnimalPhoto, so they take the path of imported
 * data. Packs are written to disk as frames plus a manifest and then read back by
 * AnimationPack::load.
 */
#include "ModelTestSupport.h"

#include "support/TestImages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace ModelTest {

// The format is not premultiplied, so even a fully transparent pixel keeps its colour and only the
// alpha varies.
QImage imageWithAlpha(int width, int height, const std::function<int(int x, int y)>& alpha) {
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(200, 120, 40, alpha(x, y)));
    }
    return image;
}

QByteArray pngBytes(const QImage& image) {
    return TestImages::encode(image);
}

AnimalPhoto photoOf(const QImage& image) {
    auto photo = AnimalPhoto::decode(pngBytes(image));
    EXPECT_TRUE(photo.has_value());
    return *photo;
}

AnimalPhoto opaquePhoto(int width, int height) {
    return photoOf(imageWithAlpha(width, height, [](int, int) { return 255; }));
}

AnimalPhoto cutoutOf(int width, int height) {
    return photoOf(imageWithAlpha(width, height, [width, height](int x, int y) {
        // The border is 4 pixels wide on each side: at 64 by 48 the opaque part is 56 by 40. A
        // width or height of 8 or less leaves nothing opaque.
        const bool border = x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
        return border ? 0 : 255;
    }));
}

void writePackFolder(const QString& folder, const PackSpec& spec) {
    QDir().mkpath(folder);
    const QImage frame = imageWithAlpha(
        100, 55, [](int x, int y) { return x >= 40 && x < 60 && y >= 20 && y < 35 ? 255 : 0; });
    QJsonObject clips;
    auto addClip = [&](const char* name, int frames) {
        // A clip without frames is left out of the manifest altogether instead of being listed as
        // an empty array.
        if (frames <= 0)
            return;
        QJsonArray names;
        for (int i = 0; i < frames; ++i) {
            const QString file = QStringLiteral("%1-%2.png").arg(QLatin1String(name)).arg(i);
            frame.save(QDir(folder).filePath(file), "PNG");
            names.append(file);
        }
        clips.insert(QLatin1String(name), names);
    };
    addClip("entry", spec.entryFrames);
    addClip("sleep", spec.sleepFrames);
    addClip("pet", spec.petFrames);
    addClip("click", spec.clickFrames);
    addClip("leave", spec.leaveFrames);

    QJsonObject manifest{{"version", 1},    {"name", spec.name}, {"author", "Tests"},
                         {"rights", "CC0"}, {"fps", spec.fps},   {"clips", clips}};
    // The id and contentVersion keys are written only when the spec sets them, so a test can also
    // load a pack that lacks them.
    if (spec.id)
        manifest.insert(QStringLiteral("id"), *spec.id);
    if (spec.contentVersion)
        manifest.insert(QStringLiteral("contentVersion"), double(*spec.contentVersion));
    QFile file(QDir(folder).filePath(QStringLiteral("animation.json")));
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(manifest).toJson());
}

AnimationPack makePack(const QString& parent, const PackSpec& spec) {
    // Counts across calls, so packs made under the same parent get separate folders, pack-1, then
    // pack-2, and never mix frames.
    static int serial = 0;
    const QString folder = QDir(parent).filePath(QStringLiteral("pack-%1").arg(++serial));
    writePackFolder(folder, spec);
    auto pack = AnimationPack::load(folder);
    EXPECT_TRUE(pack.has_value()) << (pack ? QString() : describe(pack.error())).toStdString();
    return *pack;
}

} // namespace ModelTest
