// A photo the user imports (PNG, JPEG, HEIC or HEIF bytes), decoded as the import does it.

#include "assets/photo/AnimalPhoto.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto photo = AnimalPhoto::decode(FuzzSupport::bytes(data, size));
    // A refused input is a normal result. Its error is still turned into text, so that code runs
    // on it too.
    if (!photo) {
        (void)describe(photo.error());
        return 0;
    }
    // Called size2 because size is already the input's byte count.
    const QSize size2 = photo->image.size();
    FuzzSupport::require(!photo->image.isNull() &&
                             std::max(size2.width(), size2.height()) <= AnimalPhoto::maximumSide,
                         "a photo is at most 1024 pixels on its long side");
    // Counts pixels without row padding: a 1024 by 768 photo needs exactly 786432 bytes. The width
    // is widened before the multiplication, so the product is computed as qsizetype.
    FuzzSupport::require(qsizetype(photo->alpha.size()) ==
                             qsizetype(size2.width()) * size2.height(),
                         "one alpha byte per pixel");
    FuzzSupport::require(!photo->png.isEmpty() && photo->outlineImage.has_value(),
                         "a photo has its PNG and its outline");
    return 0;
}
