#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

// Small valid animation packs for the catalog store and installer tests: a manifest carrying a
// catalog id and content version, and two PNG frames for the sleep clip.
struct CatalogTestPack {
    QJsonObject manifest;
    QMap<QString, QByteArray> frames;

    // A 200 by 100 frame (so thumbnails are scaled) with an opaque block in the middle.
    static QByteArray frame();
    static CatalogTestPack make(const QString& id, qint64 contentVersion = 1);

    // The pack's files by name, "animation.json" first.
    QMap<QString, QByteArray> files() const;
    void writeTo(const QString& folder) const;
    // A ZIP archive of the files, each under `prefix` (for example "tabby/").
    QByteArray zip(const QByteArray& prefix = {}) const;
};
