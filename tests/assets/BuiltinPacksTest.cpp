/*
 * Loads the packs that ship with the application through the real loader and compares them with
 * what BuiltinCats hands out. The test needs both packs to be present in the directory BuiltinCats
 * finds by itself.
 */
#include "assets/io/AlphaBytes.h"
#include "assets/pack/BuiltinCats.h"

#include <gtest/gtest.h>

namespace {

// Whether every edge row and column of the image holds a visible pixel: nothing left to crop.
bool touchesEveryEdge(const QImage& image) {
    // The bounds of the visible pixels equal the whole image exactly when each side has a visible
    // pixel on it.
    const AlphaBytes alpha = *alphaBytes(image);
    return visibleBounds(alpha, image.width()) == QRect(QPoint(0, 0), image.size());
}

TEST(BuiltinPacks, BothShippedPacksLoadAndMakeCroppedThumbnails) {
    EXPECT_EQ(BuiltinCats::selectable(),
              (std::vector{BuiltinCat::gingerPajama, BuiltinCat::spaceKitten, BuiltinCat::drawn}));
    for (BuiltinCat cat : {BuiltinCat::gingerPajama, BuiltinCat::spaceKitten}) {
        const auto folder = BuiltinCats::folder(cat);
        ASSERT_TRUE(folder) << toRaw(cat).toStdString();
        const auto loaded = AnimationPack::load(*folder);
        ASSERT_TRUE(loaded) << describe(loaded.error()).toStdString();
        const auto cached = BuiltinCats::pack(cat);
        ASSERT_TRUE(cached);
        // The pack from BuiltinCats must match one loaded directly from the same folder, in its
        // archive as well as its manifest.
        EXPECT_EQ(cached->archive(), loaded->archive());
        EXPECT_EQ(BuiltinCats::manifest(cat), loaded->manifest());

        const auto thumbnail = BuiltinCats::thumbnail(cat);
        ASSERT_TRUE(thumbnail) << toRaw(cat).toStdString();
        // 132 is the limit for the longer side; cropping after scaling can leave less.
        EXPECT_LE(std::max(thumbnail->width(), thumbnail->height()), 132);
        EXPECT_TRUE(touchesEveryEdge(*thumbnail)) << toRaw(cat).toStdString();
    }
}

} // namespace
