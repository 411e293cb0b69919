/*
 * Rebuilds the photo, cutout and pack from a selection's stored bytes. The photo comes first
 * because the cutout is measured against it, while the pack is decoded whatever became of the
 * other two.
 */
#include "assets/selection/RestoredAnimal.h"

#include "assets/photo/BackgroundRemovalError.h"

RestoredAnimal RestoredAnimal::from(const AnimalSelection& selection) {
    RestoredAnimal restored;
    if (selection.png) {
        auto photo = AnimalPhoto::decode(*selection.png);
        if (photo) {
            restored.photo = std::move(*photo);
        } else {
            restored.photoFailure = describe(photo.error());
        }
    }
    // Without an accepted photo the cutout is skipped silently: neither cutout nor cutoutFailure
    // is set.
    if (restored.photo && selection.cutoutPNG) {
        auto cutout = AnimalPhoto::decode(*selection.cutoutPNG);
        if (!cutout) {
            restored.cutoutFailure = describe(cutout.error());
        } else if (cutout->image.size() != restored.photo->image.size() ||
                   !cutout->hasTransparency) {
            // A cutout that decodes but does not fit the photo gets the same message as an invalid
            // background removal result.
            restored.cutoutFailure = BackgroundRemovalError::invalidResult().description();
        } else {
            restored.cutout = std::move(*cutout);
            restored.useCutout = selection.useCutout;
        }
    }
    if (selection.animation) {
        auto pack = AnimationPack::decode(*selection.animation);
        if (pack) {
            restored.pack = std::move(*pack);
        } else {
            restored.packFailure = pack.error().description();
        }
    }
    return restored;
}
