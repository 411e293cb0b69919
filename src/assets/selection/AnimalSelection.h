#pragma once

#include "assets/io/JsonError.h"
#include "assets/pack/AnimationArchive.h"
#include "core/photo/PhotoEffect.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

// The user's animal choice as the selection file keeps it. It carries the photo, its cutout and
// the imported pack even while a built-in or catalog cat is chosen, so switching back needs no
// new import.
struct AnimalSelection {
    std::optional<QByteArray> png;       // PNG of the imported photo
    double scale = 1.0;                  // committed display scale of the photo
    std::optional<QByteArray> cutoutPNG; // PNG of that photo with its background removed
    bool useCutout = false;              // show the cutout rather than the photo
    PhotoEffect effect = PhotoEffect::breathe;
    bool rainbowOutline = false;
    std::optional<AnimationArchive> animation; // the imported pack, as persisted
    bool useAnimation = false;                 // the imported pack is the chosen animal
    std::optional<QString> builtinCatID;       // raw value of the chosen built-in cat
    std::optional<QString> installedCatID;     // id of the chosen catalog cat

    bool operator==(const AnimalSelection&) const = default;

    // One compact JSON object, keys in field order, absent values left out (never null), bytes
    // as padded standard Base64.
    QByteArray toJson() const;

    // Any key order; unknown keys are ignored and null counts as absent. A key of the wrong
    // kind, bad Base64, an unknown effect or an archive of the wrong shape refuses the whole
    // document. Nothing is repaired or validated beyond that here.
    static std::expected<AnimalSelection, JsonError> fromJson(const QByteArray& json);
};
