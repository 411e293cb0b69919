#pragma once

#include "assets/pack/AnimationManifest.h"

#include <QImage>
#include <QString>

#include <optional>

// The chip picture of a cat: the first frame of its sleep clip, at most 132 pixels on its longer
// side, cropped to its visible pixels. The manifest need not have been validated: a first sleep
// name that is not a plain PNG name inside the folder, or a frame larger than any valid frame,
// gives no thumbnail.
std::optional<QImage> packThumbnail(const QString& packFolder, const AnimationManifest& manifest);
