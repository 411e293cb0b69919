// Choosing the animal: the gate, the chips, and the fall-back when a chosen catalog cat vanishes.
#include "ModelTestSupport.h"
#include "assets/pack/BuiltinCats.h"
#include "assets/selection/AnimalStore.h"
#include "localization/L10n.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

// The id also serves as folder name and pack name, so a test can expect the title to equal the id.
// The model learns of the new folder only through the refresh.
void installCat(Harness& h, const QString& id) {
    writePackFolder(h.path("cats/" + id), {.name = id, .id = id, .contentVersion = 1});
    h.model->refreshInstalledCats();
}

} // namespace

TEST(ModelAnimalChoice, IsRefusedWhileTheAnimalIsOnScreen) {
    Harness h;
    // With a photo present, the refusal of selectPhotoAnimal below comes from the break and not
    // from having nothing to select.
    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    h.model->callCat();

    h.model->selectBuiltinCat(BuiltinCat::spaceKitten);
    EXPECT_EQ(h.model->animalError(), L10n::text("请先停止休息，再更换猫咪。"));
    h.model->restoreBuiltInAnimal();
    EXPECT_EQ(h.model->animalError(), L10n::text("请先停止休息，再恢复默认动物。"));

    h.model->selectPhotoAnimal(); // refused without a text of its own
    // Still the text left by restoreBuiltInAnimal: a silent refusal neither replaces nor clears an
    // earlier error.
    EXPECT_EQ(h.model->animalError(), L10n::text("请先停止休息，再恢复默认动物。"));
    EXPECT_EQ(h.model->animalSource(), AnimalSource::builtIn(BuiltinCat::drawn));
    EXPECT_FALSE(h.model->canEditAnimal());
}

TEST(ModelAnimalChoice, ACatWithoutArtworkCannotBeChosen) {
    Harness h;
    h.model->selectInstalledCat(QStringLiteral("missing"));
    EXPECT_EQ(h.model->animalError(), L10n::text("这只内置猫咪的素材不在本机，无法选择。"));

    h.model->selectBuiltinCat(BuiltinCat::drawn); // needs no pack
    EXPECT_EQ(h.model->animalSource(), AnimalSource::builtIn(BuiltinCat::drawn));
    // The drawn cat has no leave clip to measure, so the departure takes 0.7 seconds.
    EXPECT_EQ(h.model->machine().departureSeconds(), 0.7);
    // A choice that succeeds clears the error left by the refused one.
    EXPECT_FALSE(h.model->animalError());

    h.model->selectAnimation(false); // the photo, even without one
    EXPECT_EQ(h.model->animalSource(), AnimalSource::photo());
}

TEST(ModelAnimalChoice, ChipsListBuiltInsInstalledCatsThePhotoAndTheImportedPack) {
    Harness h;
    installCat(h, QStringLiteral("alpha"));
    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    h.model->importAnimationPack(makePack(h.path("packs")));

    // Taken from selectable() rather than written out, so the test holds however many built-in
    // cats there are. Comparing vectors also fixes the order: built-ins, installed cats, photo,
    // imported pack.
    std::vector<AnimalSource> expected;
    for (const BuiltinCat cat : BuiltinCats::selectable())
        expected.push_back(AnimalSource::builtIn(cat));
    expected.push_back(AnimalSource::installed(QStringLiteral("alpha")));
    expected.push_back(AnimalSource::photo());
    expected.push_back(AnimalSource::importedAnimation());
    EXPECT_EQ(h.model->animalChoices(), expected);
    EXPECT_EQ(h.model->catalogTitle(QStringLiteral("alpha")), QStringLiteral("alpha"));
    // Nothing called beta is installed, so the title falls back to the id itself.
    EXPECT_EQ(h.model->catalogTitle(QStringLiteral("beta")), QStringLiteral("beta"));
    EXPECT_FALSE(h.model->importedSleepFrame().isNull());
}

TEST(ModelAnimalChoice, AnImportedCopyOfABuiltInPackShowsAsThatCat) {
    const auto space = BuiltinCats::pack(BuiltinCat::spaceKitten);
    if (!space)
        GTEST_SKIP() << "the built-in packs are not in this tree";
    Harness h;
    h.model->importAnimationPack(*space);

    EXPECT_EQ(h.model->builtInTwinOfImportedPack(), BuiltinCat::spaceKitten);
    EXPECT_EQ(h.model->focusedAnimalChoice(), AnimalSource::builtIn(BuiltinCat::spaceKitten));
    const auto choices = h.model->animalChoices();
    // The built-in chip already stands for the pack; a second chip would offer the same cat twice.
    EXPECT_EQ(std::count(choices.begin(), choices.end(), AnimalSource::importedAnimation()), 0);
}

// storedDrawn writes the drawn cat into the saved record behind the model's back, withPhoto
// imports a photo before the cat is chosen, and expected is the source the model must end on.
struct VanishedCase {
    const char* name;
    bool storedDrawn;
    bool withPhoto;
    AnimalSource expected;
};

class ChosenCatVanishes : public testing::TestWithParam<VanishedCase> {};

TEST_P(ChosenCatVanishes, FallsBackToWhatTheRecordStillNames) {
    const VanishedCase& c = GetParam();
    Harness h(true);
    if (c.withPhoto)
        h.model->importAnimalData(pngBytes(opaquePhoto().image));
    installCat(h, QStringLiteral("alpha"));
    h.model->selectInstalledCat(QStringLiteral("alpha"));
    ASSERT_EQ(h.model->animalSource(), AnimalSource::installed(QStringLiteral("alpha")));
    // Opens the same file the model saves to, so the test can both alter the record and read back
    // what the model wrote. Selecting alpha has saved a record by now, which the dereference below
    // relies on.
    AnimalStore store(h.storePath());
    if (c.storedDrawn) {
        AnimalSelection record = *store.load();
        // The model itself was never told to use the drawn cat, so ending on it shows that the
        // fall-back reads the stored record and not only the model's memory.
        record.builtinCatID = QStringLiteral("drawn");
        ASSERT_TRUE(store.save(record).has_value());
    }

    QDir(h.path("cats/alpha")).removeRecursively();
    // Deleting the folder alone changes nothing in the model; the refresh is what notices the loss
    // and picks the fall-back.
    h.model->refreshInstalledCats();

    EXPECT_EQ(h.model->animalSource(), c.expected);
    EXPECT_TRUE(h.model->installedCats().empty());
    const auto saved = store.load();
    ASSERT_TRUE(saved.has_value());
    // The lost cat must leave the record as well, or the saved choice would go on naming a folder
    // that is gone.
    EXPECT_FALSE(saved->installedCatID);
    // Reached by the ImportedPhoto case alone, as the other two expect a built-in cat. A photo has
    // no leave clip and departs in 0.7 seconds.
    if (!c.expected.builtinCat()) {
        EXPECT_EQ(h.model->machine().departureSeconds(), 0.7);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ModelAnimalChoice, ChosenCatVanishes,
    testing::Values(VanishedCase{"StoredDrawnCat", true, false,
                                 AnimalSource::builtIn(BuiltinCat::drawn)},
                    VanishedCase{"NothingElseStored", false, false,
                                 AnimalSource::builtIn(BuiltinCat::gingerPajama)},
                    VanishedCase{"ImportedPhoto", false, true, AnimalSource::photo()}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ModelAnimalChoice, RestoringTheDefaultDiscardsThePhotoAndSavesOnlyTheGingerCat) {
    Harness h(true);
    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    // Each setting is moved off its default (breathe, no outline, 1.0), so the checks below can
    // tell a reset from a value that was never changed.
    h.model->selectPhotoEffect(PhotoEffect::floating);
    h.model->setRainbowOutline(true);
    h.model->setAnimalScale(0.7);

    h.model->restoreBuiltInAnimal();

    EXPECT_EQ(h.model->animalSource(), AnimalSource::builtIn(BuiltinCat::gingerPajama));
    EXPECT_FALSE(h.model->originalAnimalPhoto());
    EXPECT_FALSE(h.model->animalPhoto());
    EXPECT_EQ(h.model->photoEffect(), PhotoEffect::breathe);
    EXPECT_FALSE(h.model->rainbowOutline());
    EXPECT_EQ(h.model->animalScale(), 1.0);
    // The whole record is compared, so a photo, cutout or pack left behind in the file fails the
    // test even though the model no longer shows it.
    AnimalSelection expected;
    expected.builtinCatID = QStringLiteral("ginger-pajama-full");
    EXPECT_EQ(AnimalStore(h.storePath()).load(), expected);
}
