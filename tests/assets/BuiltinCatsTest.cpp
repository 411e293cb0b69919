/*
 * Tests which built-in cats exist, where their packs are found and how a pack becomes a thumbnail.
 * A cat's raw value is also its folder name, so the tests can make packs appear in temporary
 * folders and watch the chosen directory and the selectable list change. Thumbnails are tested
 * with generated PNGs, and the cropping they rely on is then tested by itself at its alpha
 * threshold.
 */
#include "assets/pack/BuiltinCats.h"

#include "PackFixture.h"
#include "assets/io/AlphaBytes.h"
#include "assets/pack/PackThumbnail.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace PackFixture;

// A folder of packs holding a manifest for each of the given cats.
void addPack(const QString& packs, BuiltinCat cat) {
    ASSERT_TRUE(QDir(packs).mkpath(toRaw(cat)));
    QFile file(QDir(packs).filePath(toRaw(cat) + "/animation.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The manifest names a.png, which is never written: for choosing a directory and listing cats
    // the manifest alone is enough.
    file.write(manifest({{"sleep", {"a.png"}}}).toJson());
}

TEST(BuiltinCat, RawValuesAreExact) {
    EXPECT_EQ(allBuiltinCats,
              (std::array{BuiltinCat::drawn, BuiltinCat::gingerPajama, BuiltinCat::spaceKitten}));
    for (BuiltinCat cat : allBuiltinCats)
        EXPECT_EQ(builtinCatFromRaw(toRaw(cat)), cat);
    EXPECT_EQ(toRaw(BuiltinCat::gingerPajama), "ginger-pajama-full");
    EXPECT_EQ(toRaw(BuiltinCat::spaceKitten), "space-pajama-kitten");
    // Matching is exact: a change of case, a shortened name and an empty string all give no cat.
    for (const char* raw : {"Drawn", "ginger-pajama", "SPACE-PAJAMA-KITTEN", ""})
        EXPECT_FALSE(builtinCatFromRaw(raw)) << raw;
}

TEST(BuiltinCats, TheDirectoryIsTheFirstCandidateHoldingTheDefaultCat) {
    QTemporaryDir bundle, source;
    const QStringList candidates{bundle.path(), source.path()};
    // When no candidate qualifies the last one is returned, so there is always a path to use.
    EXPECT_EQ(BuiltinCats::chooseDirectory(candidates), source.path()) << "neither holds it";
    addPack(bundle.path(), BuiltinCat::spaceKitten);
    EXPECT_EQ(BuiltinCats::chooseDirectory(candidates), source.path()) << "only the space pack";
    // The ginger pack is the one that decides; with it the bundle, first in the list, wins over
    // the fallback.
    addPack(bundle.path(), BuiltinCat::gingerPajama);
    EXPECT_EQ(BuiltinCats::chooseDirectory(candidates), bundle.path());

    // Installed beside the executable first, then the source tree.
    EXPECT_EQ(BuiltinCats::directoryCandidates().last(), DOZEL_SOURCE_DIR "/assets/animations");
}

TEST(BuiltinCats, SelectableListsAvailablePacksThenTheDrawnCat) {
    QTemporaryDir packs;
    using enum BuiltinCat;
    EXPECT_EQ(BuiltinCats::selectable(packs.path()), std::vector{drawn});
    addPack(packs.path(), spaceKitten);
    EXPECT_EQ(BuiltinCats::selectable(packs.path()), (std::vector{spaceKitten, drawn}));
    // Added second but listed first: the order is fixed and does not follow the order in which
    // packs appear.
    addPack(packs.path(), gingerPajama);
    EXPECT_EQ(BuiltinCats::selectable(packs.path()),
              (std::vector{gingerPajama, spaceKitten, drawn}));
    // The drawn cat has no pack on disk, so its folder, pack and thumbnail are all empty, yet it
    // stays selectable above.
    EXPECT_FALSE(BuiltinCats::folder(drawn, packs.path()));
    EXPECT_FALSE(BuiltinCats::folder(drawn));
    EXPECT_FALSE(BuiltinCats::pack(drawn));
    EXPECT_FALSE(BuiltinCats::thumbnail(drawn));
}

TEST(BuiltinCats, ThumbnailIsTheFirstSleepFrameScaledDownAndCropped) {
    Folder folder;
    folder.write("whole.png", png(QSize(512, 256)));
    // Only the first sleep frame is needed, so b.png can be absent. The longer side becomes 132:
    // 512 by 256 scales by 132 / 512 to 132 by 66.
    const auto whole = packThumbnail(folder.path(), manifest({{"sleep", {"whole.png", "b.png"}}}));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), QSize(132, 66));

    // The transparent margins go: the visible middle half is about 66 by 33 once scaled.
    folder.write("framed.png", png(QSize(512, 256), QRect(128, 64, 256, 128)));
    // Scaling comes before cropping. Cropping first would leave 256 by 128 and scale that to 132
    // by 66 instead.
    const auto framed = packThumbnail(folder.path(), manifest({{"sleep", {"framed.png"}}}));
    ASSERT_TRUE(framed);
    EXPECT_NEAR(framed->width(), 66, 1);
    EXPECT_NEAR(framed->height(), 33, 1);

    // The manifest is not validated first, so a name leading out of the folder gives nothing.
    folder.write("../escaped.png", png(QSize(8, 8)));
    EXPECT_FALSE(packThumbnail(folder.path(), manifest({{"sleep", {"../escaped.png"}}})));
    // Without a sleep clip there is no thumbnail; other clips do not stand in for it.
    EXPECT_FALSE(packThumbnail(folder.path(), manifest({{"pet", {"first.png"}}})));
}

TEST(BuiltinCats, CropKeepsOnlyPixelsOfAlpha25OrMore) {
    const QImage clear = frameImage(QSize(100, 50), QRect(0, 0, 1, 1), 0);
    const QImage faint = frameImage(QSize(100, 50), std::nullopt, 24);
    QImage dot = faint;
    // One pixel at alpha 25 among pixels at 24, so the crop below has to shrink to exactly that
    // pixel.
    dot.setPixelColor(10, 3, QColor(10, 20, 30, 25));
    const QImage opaque = frameImage(QSize(100, 50));

    // An image with nothing visible comes back unchanged instead of as an empty image.
    EXPECT_EQ(dozelCropToContent(clear), clear);
    EXPECT_EQ(dozelCropToContent(faint), faint);
    const QImage cropped = dozelCropToContent(dot);
    ASSERT_EQ(cropped.size(), QSize(1, 1));
    EXPECT_EQ(cropped.pixelColor(0, 0), QColor(10, 20, 30, 25));
    EXPECT_EQ(dozelCropToContent(opaque), opaque);
}

} // namespace
