// What the model keeps of the animal between breaks: the persisted forms only, with the decoded
// pictures made again at the next need. A picture "held" by the model is one whose data a copy
// taken by the test still shares; once the model lets go, the test's copy is the only one.
#include "ModelTestSupport.h"
#include "assets/selection/AnimalStore.h"
#include "localization/L10n.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

// A photo user's selection: the photo, its cutout (shown), and an imported pack not chosen.
void storePhotoUser(Harness& h) {
    AnimalSelection selection;
    selection.png = opaquePhoto(320, 240).png;
    selection.cutoutPNG = cutoutOf(320, 240).png;
    selection.useCutout = true;
    selection.animation = makePack(h.path("packs")).archive();
    ASSERT_TRUE(AnimalStore(h.storePath()).save(selection).has_value());
    h.build(true);
    ASSERT_EQ(h.model->animalSource(), AnimalSource::photo());
}

void oneBreak(Harness& h) {
    h.model->callCat();
    h.model->stop();
}

} // namespace

TEST(ModelHeldAnimal, BetweenBreaksOnlyWhatIsPersistedStaysAndTheNextBreakShowsTheSameAnimal) {
    Harness h;
    storePhotoUser(h);
    const QImage shown = h.model->displayedPhoto()->image;
    const QImage original = h.model->originalAnimalPhoto()->image;
    const QImage outline = *h.model->displayedPhoto()->outlineImage;
    const AnimationPack imported = *h.model->importedPack();
    oneBreak(h);

    h.model->releaseAnimal();
    EXPECT_TRUE(shown.isDetached());
    EXPECT_TRUE(original.isDetached());
    EXPECT_TRUE(outline.isDetached());
    EXPECT_TRUE(imported.frames().isDetached());

    // A change saved meanwhile still carries the photo, the cutout and the pack.
    h.model->selectPhotoEffect(PhotoEffect::roam);
    const auto record = AnimalStore(h.storePath()).load();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->png, opaquePhoto(320, 240).png);
    EXPECT_EQ(record->cutoutPNG, cutoutOf(320, 240).png);
    EXPECT_EQ(record->animation, imported.archive());
    EXPECT_TRUE(record->useCutout);
    // The chips show the photo and the pack small, without decoding either whole.
    EXPECT_EQ(h.model->animalChoices().back(), AnimalSource::importedAnimation());
    EXPECT_FALSE(h.model->importedSleepFrame().isNull());
    const QImage chip = h.model->photoThumbnail();
    EXPECT_EQ(chip.size(), QSize(132, 99));
    EXPECT_TRUE(original.isDetached());
    EXPECT_TRUE(imported.frames().isDetached());

    h.model->callCat();
    ASSERT_NE(h.model->displayedPhoto(), nullptr);
    EXPECT_EQ(h.model->displayedPhoto()->image, shown);
    EXPECT_EQ(h.model->displayedPhoto()->hasTransparency, true);
    EXPECT_EQ(h.model->originalAnimalPhoto()->image, original);
    ASSERT_TRUE(h.model->importedPack());
    EXPECT_EQ(h.model->importedPack()->manifest(), imported.manifest());
    EXPECT_FALSE(h.model->animalError());
}

TEST(ModelHeldAnimal, NothingGoesWhileTheAnimalIsOnScreenOrItsBreakIsSecondsAway) {
    Harness h;
    storePhotoUser(h);
    const QImage shown = h.model->displayedPhoto()->image;

    h.model->callCat();
    h.model->releaseAnimal();
    EXPECT_FALSE(shown.isDetached()) << "resting";
    h.model->dismiss();
    ASSERT_EQ(h.model->machine().phase(), SessionPhase::leaving);
    h.model->releaseAnimal();
    EXPECT_FALSE(shown.isDetached()) << "leaving";

    h.model->stop();
    h.model->start();
    h.clock->set(*h.model->machine().deadline() - 2);
    h.model->tick();
    h.model->releaseAnimal();
    EXPECT_FALSE(shown.isDetached()) << "two seconds before the break";

    h.clock->set(*h.model->machine().deadline() - 60);
    h.model->releaseAnimal();
    EXPECT_TRUE(shown.isDetached()) << "a minute before the break";
}

// A catalog cat whose folder is damaged between breaks: the break shows the drawn cat and says
// why in the error of the load, and once the folder is mended the next break shows the cat.
struct Damage {
    const char* name;
    std::function<void(const QString& folder)> apply;
};

class DamagedBetweenBreaks : public testing::TestWithParam<Damage> {};

TEST_P(DamagedBetweenBreaks, TheBreakSaysWhyAndTheMendedFolderLoadsAgain) {
    Harness h;
    const QString id = QStringLiteral("alpha");
    const QString folder = h.path("cats/" + id);
    const PackSpec spec{.name = id, .id = id, .contentVersion = 1};
    writePackFolder(folder, spec);
    h.model->refreshInstalledCats();
    h.model->selectInstalledCat(id);
    ASSERT_EQ(h.model->animalSource(), AnimalSource::installed(id));
    h.model->callCat();
    ASSERT_TRUE(h.model->animationPack());
    h.model->stop();
    h.model->releaseAnimal();

    GetParam().apply(folder);
    const auto refused = AnimationPack::load(folder);
    ASSERT_FALSE(refused.has_value());

    h.model->callCat();
    EXPECT_FALSE(h.model->animationPack());
    ASSERT_TRUE(h.model->animalError());
    EXPECT_TRUE(h.model->animalError()->contains(describe(refused.error())))
        << h.model->animalError()->toStdString();
    EXPECT_TRUE(h.model->animalError()->startsWith(
        L10n::text("所选猫咪的素材无法载入，载入前休息时会显示手绘猫咪。{0}").section('{', 0, 0)));

    // Not read again within the break: the overlay asks many times a frame.
    writePackFolder(folder, spec);
    EXPECT_FALSE(h.model->animationPack());
    h.model->stop();
    h.model->releaseAnimal();
    h.model->callCat();
    EXPECT_TRUE(h.model->animationPack());
}

INSTANTIATE_TEST_SUITE_P(
    ModelHeldAnimal, DamagedBetweenBreaks,
    testing::Values(
        Damage{"AFrameRemoved",
               [](const QString& folder) {
                   for (const QString& name : QDir(folder).entryList({QStringLiteral("*.png")}))
                       QFile::remove(QDir(folder).filePath(name));
               }},
        Damage{"AFrameThatIsNoPNG",
               [](const QString& folder) {
                   for (const QString& name : QDir(folder).entryList({QStringLiteral("*.png")})) {
                       QFile file(QDir(folder).filePath(name));
                       ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                       file.write("not a picture");
                   }
               }},
        Damage{"AManifestCutShort",
               [](const QString& folder) {
                   QFile file(QDir(folder).filePath(AnimationPack::manifestFileName));
                   ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                   file.write("{\"fps\": 1");
               }}),
    [](const auto& test) { return std::string(test.param.name); });
