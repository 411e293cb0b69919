#pragma once

#include "assets/pack/AnimationManifest.h"

#include <QString>

// One cat installed from the catalog, as the store's listing found it.
struct InstalledCat {
    QString id;     // the folder's name, equal to the manifest's id
    QString folder; // the cat's pack folder
    qint64 contentVersion = 0;
    QString displayName; // in the interface language the listing was asked for
    AnimationManifest manifest;

    bool operator==(const InstalledCat&) const = default;
};
