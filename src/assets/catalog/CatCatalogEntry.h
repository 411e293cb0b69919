#pragma once

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

// Display names keyed by interface language tag ("en", "zh-Hans", "pt-BR", ...).
using CatNames = QMap<QString, QString>;

// One downloadable cat of the catalog document, exactly as the document states it.
struct CatCatalogEntry {
    QString id;
    qint64 version = 0; // content version; the archive's manifest must carry it
    std::optional<QString> minAppVersion;
    std::optional<CatNames> names;
    QString zipURL;
    QString sha256;
    std::optional<qint64> bytes; // announced archive size, for display only
    std::optional<QString> author;
    std::optional<QString> rights;

    bool operator==(const CatCatalogEntry&) const = default;
};

// The catalog document.
struct CatCatalog {
    qint64 version = 0;
    std::vector<CatCatalogEntry> cats;

    bool operator==(const CatCatalog&) const = default;
};
