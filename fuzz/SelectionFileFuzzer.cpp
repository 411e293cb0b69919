// The selection file ("animal.json") as the model restores it at start-up: read, repaired, and
// its photo, cutout and pack decoded and validated like a fresh import.

#include "assets/selection/AnimalStore.h"
#include "assets/selection/RestoredAnimal.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto read = AnimalSelection::fromJson(FuzzSupport::bytes(data, size));
    if (!read)
        return 0;
    const AnimalSelection selection = AnimalStore::normalized(*read);
    FuzzSupport::require(std::isfinite(selection.scale) && selection.scale >= 0.65 &&
                             selection.scale <= 1.1,
                         "the repaired scale lies within 0.65...1.1");
    FuzzSupport::require(selection.png || !selection.cutoutPNG, "no cutout without a photo");
    FuzzSupport::require(selection.animation || !selection.useAnimation,
                         "no pack shown without one stored");
    // A saved record reads back as it was saved.
    const auto again = AnimalSelection::fromJson(selection.toJson());
    FuzzSupport::require(again.has_value(), "a written selection reads back");
    FuzzSupport::require(AnimalStore::normalized(*again) == selection,
                         "a written selection reads back unchanged");

    const RestoredAnimal restored = RestoredAnimal::from(selection);
    FuzzSupport::require(!restored.cutout || restored.photo, "a cutout comes with its photo");
    if (restored.cutout)
        FuzzSupport::require(restored.cutout->image.size() == restored.photo->image.size(),
                             "a cutout has its photo's size");
    return 0;
}
