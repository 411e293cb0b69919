#pragma once

#include <QString>

// Why a photo from outside was refused.
enum class PhotoError {
    invalidImage,   // not a readable PNG, JPEG, HEIC or HEIF, or decoding or encoding failed
    tooLarge,       // too many bytes or too many pixels (also an oversized selection file)
    invisibleImage, // no pixel visible enough to show
};

// The translated text for the user.
QString description(PhotoError error);
