/*
 * Builds a small valid animation pack in memory and gives it out as a map of files, a folder on
 * disk or a ZIP archive. make fills the public manifest and frames, which a test may then edit.
 * files turns the manifest into JSON at each call, so writeTo and zip carry those edits.
 */
#include "CatalogTestPack.h"

#include "CatalogTestZip.h"
#include "assets/PackFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include <gtest/gtest.h>

QByteArray CatalogTestPack::frame() {
    QImage image(200, 100, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the drawing is finished before the image
    // is encoded.
    QPainter(&image).fillRect(80, 30, 40, 20, QColor(230, 120, 40));
    return PackFixture::encode(image);
}

CatalogTestPack CatalogTestPack::make(const QString& id, qint64 contentVersion) {
    CatalogTestPack pack;
    pack.manifest = QJsonObject{
        {"version", 1},      {"name", "Test cat " + id},
        {"author", "Tests"}, {"rights", "Made by the tests"},
        {"fps", 12},         {"clips", QJsonObject{{"sleep", QJsonArray{"s1.png", "s2.png"}}}},
        {"id", id},          {"contentVersion", contentVersion}};
    pack.frames = {{"s1.png", frame()}, {"s2.png", frame()}};
    return pack;
}

QMap<QString, QByteArray> CatalogTestPack::files() const {
    QMap<QString, QByteArray> all = frames;
    // QMap iterates in key order, which puts "animation.json" ahead of "s1.png" whatever the order
    // of insertion.
    all.insert("animation.json", QJsonDocument(manifest).toJson());
    return all;
}

void CatalogTestPack::writeTo(const QString& folder) const {
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto all = files();
    for (auto it = all.begin(); it != all.end(); ++it) {
        QFile file(QDir(folder).filePath(it.key()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
}

QByteArray CatalogTestPack::zip(const QByteArray& prefix) const {
    CatalogTestZip archive;
    if (!prefix.isEmpty())
        archive.folder(prefix);
    const auto all = files();
    for (auto it = all.begin(); it != all.end(); ++it)
        archive.file(prefix + it.key().toUtf8(), it.value());
    return archive.bytes();
}
