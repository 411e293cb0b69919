// Photo import, cutout and pack import: slow work that may come back after a break began, after
// it ended, or after its operation was replaced.
#include "ModelTestSupport.h"
#include "assets/photo/BackgroundRemoval.h"
#include "assets/photo/BackgroundRemovalError.h"
#include "localization/L10n.h"

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

// These paths are never opened: the tests that answer with them replace the loader by a
// PendingWork, which holds each job until the test finishes it.
const QString photoPath = QStringLiteral("/photos/cat.png");
const QString packFolder = QStringLiteral("/packs/cat");

// What happens between the start of a piece of slow work and the arrival of its result.
enum class Meanwhile {
    nothing,
    breakBegan,      // a break began during the work and is still on screen
    breakBeganEnded, // a break began and ended during the work
};

// Names the parameterized cases. GoogleTest accepts only letters, digits and underscores there,
// hence no spaces.
std::string nameOf(Meanwhile meanwhile) {
    switch (meanwhile) {
    case Meanwhile::nothing:
        return "NoBreak";
    case Meanwhile::breakBegan:
        return "BreakBegan";
    case Meanwhile::breakBeganEnded:
        return "BreakBeganAndEnded";
    }
    return {};
}

// Call it after the work has started and before finish, so that the break falls inside the work.
// For breakBegan the break is left running and the result arrives while the animal is on screen.
void happen(DozelModel& model, Meanwhile meanwhile) {
    if (meanwhile == Meanwhile::nothing)
        return;
    model.callCat();
    if (meanwhile == Meanwhile::breakBeganEnded)
        model.stop();
}

} // namespace

// --- Photos ------------------------------------------------------------------------------------

TEST(ModelPhotoImport, APhotoChosenDuringABreakIsNotRead) {
    Harness h;
    PendingWork<PhotoResult, QString> reads;
    h.model->setPhotoLoader(reads.worker());
    h.model->chooseAnimalPhoto();
    // The import counts as running from the moment the panel opens, before there is a path to
    // read.
    ASSERT_TRUE(h.model->importingAnimal());
    h.model->callCat();

    h.chooser->answer(photoPath);
    EXPECT_TRUE(waitFor([&] { return !h.model->importingAnimal(); }));

    // The break is noticed when the panel answers, so the loader is not even called; the next test
    // covers a break that begins once the read is under way.
    EXPECT_EQ(reads.started(), 0u);
    EXPECT_EQ(h.model->animalError(), L10n::text("请停止休息或等待抠图结束后再导入照片。"));
}

// applied tells whether the photo read is expected to replace the current one.
struct PhotoStaleness {
    Meanwhile meanwhile;
    bool applied;
};

class PhotoReadDuring : public testing::TestWithParam<PhotoStaleness> {};

// For a photo, only the moment of arrival counts: a break that began and ended during the read
// does no harm. PackLoadDuring is stricter and refuses the result in that case too.
TEST_P(PhotoReadDuring, ABreakThatIsStillOnScreenRefusesThePhoto) {
    Harness h;
    PendingWork<PhotoResult, QString> reads;
    h.model->setPhotoLoader(reads.worker());
    h.model->chooseAnimalPhoto();
    h.chooser->answer(photoPath);
    // The read has started but its future is still open, so whatever happens next falls within it.
    ASSERT_EQ(reads.started(), 1u);

    happen(*h.model, GetParam().meanwhile);
    // The index counts jobs in the order they started. The model may take up the result only after
    // finish returns, hence the wait.
    reads.finish(0, opaquePhoto());
    ASSERT_TRUE(waitFor([&] { return !h.model->importingAnimal(); }));

    EXPECT_EQ(h.model->originalAnimalPhoto().has_value(), GetParam().applied);
    if (GetParam().applied) {
        EXPECT_EQ(h.model->animalSource(), AnimalSource::photo());
        EXPECT_EQ(h.model->machine().departureSeconds(), 0.7);
        EXPECT_FALSE(h.model->animalError());
    } else {
        EXPECT_EQ(h.model->animalError(), L10n::text("休息已经开始，照片未替换。请停止后重试。"));
    }
}

INSTANTIATE_TEST_SUITE_P(ModelPhotoImport, PhotoReadDuring,
                         testing::Values(PhotoStaleness{Meanwhile::nothing, true},
                                         PhotoStaleness{Meanwhile::breakBegan, false},
                                         PhotoStaleness{Meanwhile::breakBeganEnded, true}),
                         [](const auto& test) { return nameOf(test.param.meanwhile); });

TEST(ModelPhotoImport, AFailedReadShowsItsOwnDescriptionAndACancelledPanelChangesNothing) {
    Harness h;
    PendingWork<PhotoResult, QString> reads;
    h.model->setPhotoLoader(reads.worker());

    h.model->chooseAnimalPhoto();
    h.chooser->answer(std::nullopt);
    EXPECT_FALSE(h.model->importingAnimal());
    // The cancelled panel used up no job, so the read below is still number 0.
    EXPECT_EQ(reads.started(), 0u);

    h.model->chooseAnimalPhoto();
    h.chooser->answer(photoPath);
    reads.finish(0, std::unexpected(QStringLiteral("No such file")));
    ASSERT_TRUE(waitFor([&] { return !h.model->importingAnimal(); }));
    // A photo loader's message is shown as it is, whereas a pack loader's is set into a sentence
    // of the model's own.
    EXPECT_EQ(h.model->animalError(), QStringLiteral("No such file"));
}

TEST(ModelPhotoImport, ANewPhotoDropsTheCutoutButKeepsTheSettings) {
    Harness h;
    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    h.model->selectPhotoEffect(PhotoEffect::roam);
    h.model->setAnimalScale(0.8);
    // The processor answers at once with a ready future. A valid future shows only that the
    // request was accepted, so the cutout itself is awaited separately.
    ASSERT_TRUE(h.model
                    ->removeAnimalBackground([](const AnimalPhoto&) {
                        return QtFuture::makeReadyFuture(PhotoResult(cutoutOf()));
                    })
                    .isValid());
    ASSERT_TRUE(waitFor([&] { return h.model->usingCutout(); }));

    // The cutout was made from the previous picture and cannot belong to this one, while effect
    // and size are choices that suit any photo.
    h.model->importAnimalData(pngBytes(opaquePhoto(80, 40).image));

    EXPECT_FALSE(h.model->cutoutAnimalPhoto());
    EXPECT_FALSE(h.model->usingCutout());
    EXPECT_EQ(h.model->photoEffect(), PhotoEffect::roam);
    EXPECT_EQ(h.model->animalScale(), 0.8);
}

// --- Cutouts -----------------------------------------------------------------------------------

class CutoutDuring : public testing::TestWithParam<Meanwhile> {};

TEST_P(CutoutDuring, ABreakCancelsTheCutoutAndItsLateResultIsDropped) {
    Harness h;
    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    PendingWork<PhotoResult, AnimalPhoto> cutouts;
    // This future also finishes when the result is thrown away. It is the only thing left to wait
    // on, since removingBackground is already false once the break begins.
    QFuture<void> done = h.model->removeAnimalBackground(cutouts.worker());
    ASSERT_TRUE(h.model->removingBackground());

    happen(*h.model, GetParam());
    // The break cancels the cutout at once, without waiting for the processor to return.
    EXPECT_FALSE(h.model->removingBackground());
    cutouts.finish(0, cutoutOf());
    ASSERT_TRUE(waitFor([&] { return done.isFinished(); }));

    EXPECT_FALSE(h.model->cutoutAnimalPhoto());
    EXPECT_FALSE(h.model->usingCutout());
    EXPECT_EQ(h.model->animalError(), L10n::text("休息已开始，抠图已取消。停止休息后可重新处理。"));
}

// Meanwhile::nothing is left out because without a break the cutout is not cancelled, and the
// expectations above would not hold.
INSTANTIATE_TEST_SUITE_P(ModelCutout, CutoutDuring,
                         testing::Values(Meanwhile::breakBegan, Meanwhile::breakBeganEnded),
                         [](const auto& test) { return nameOf(test.param); });

TEST(ModelCutout, AReplacedCutoutIsDroppedAndTheCurrentOneApplies) {
    Harness h;
    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    PendingWork<PhotoResult, AnimalPhoto> cutouts;
    QFuture<void> first = h.model->removeAnimalBackground(cutouts.worker());
    // Cancelling gives up the first cutout but does not stop its worker, which can still deliver a
    // result after the second has begun.
    h.model->cancelBackgroundRemoval();
    EXPECT_FALSE(h.model->removingBackground());
    QFuture<void> second = h.model->removeAnimalBackground(cutouts.worker());

    // The old job ends in failure on purpose: neither its end nor its error may touch the state
    // that now belongs to the second cutout.
    cutouts.finish(0, std::unexpected(QStringLiteral("engine failed")));
    ASSERT_TRUE(waitFor([&] { return first.isFinished(); }));
    EXPECT_TRUE(h.model->removingBackground()) << "the old cutout must not end the new one";
    EXPECT_FALSE(h.model->animalError());

    cutouts.finish(1, cutoutOf());
    ASSERT_TRUE(waitFor([&] { return second.isFinished(); }));
    EXPECT_FALSE(h.model->removingBackground());
    EXPECT_TRUE(h.model->usingCutout());
    ASSERT_TRUE(h.model->animalPhoto());
    // While the cutout is in use, animalPhoto hands out the cutout and not the original.
    EXPECT_EQ(h.model->animalPhoto()->png, h.model->cutoutAnimalPhoto()->png);
}

TEST(ModelCutout, ACutoutCancelledBeforeItStartsNeverRunsItsProcessor) {
    if (!BackgroundRemoval::isSupported())
        GTEST_SKIP() << "this build has no cutout engine";
    Harness h;
    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    PendingWork<PhotoResult, AnimalPhoto> cutouts;

    // Marks the model busy at once but calls the processor later, unlike removeAnimalBackground,
    // which starts it directly. That gap is what lets a cancel keep it from running at all.
    h.model->beginBackgroundRemoval(cutouts.worker());
    EXPECT_TRUE(h.model->removingBackground());
    EXPECT_FALSE(h.model->canEditAnimal());
    h.model->cancelBackgroundRemoval();
    // Gives the deferred start its chance to run; without this a count of zero would prove
    // nothing.
    settle();
    EXPECT_EQ(cutouts.started(), 0u);

    h.model->beginBackgroundRemoval(cutouts.worker());
    // The start is deferred here too, so finish(0) has to wait until the job exists. The cancelled
    // attempt started none, which makes this one number 0.
    ASSERT_TRUE(waitFor([&] { return cutouts.started() == 1; }));
    cutouts.finish(0, cutoutOf());
    EXPECT_TRUE(waitFor([&] { return h.model->usingCutout(); }));
    EXPECT_FALSE(h.model->removingBackground());
}

TEST(ModelCutout, AResultThatDoesNotFitThePhotoIsRefused) {
    // The first result has a size other than the photo's, the second has no transparency, so
    // nothing was cut out. Each gets a fresh harness, so an error from the first cannot pass for
    // the second's.
    for (const AnimalPhoto& result : {cutoutOf(32, 32), opaquePhoto()}) {
        Harness h;
        h.model->importAnimalData(pngBytes(opaquePhoto().image));
        QFuture<void> done = h.model->removeAnimalBackground([result](const AnimalPhoto&) {
            return QtFuture::makeReadyFuture(PhotoResult(result));
        });
        ASSERT_TRUE(waitFor([&] { return done.isFinished(); }));
        EXPECT_FALSE(h.model->cutoutAnimalPhoto());
        EXPECT_FALSE(h.model->removingBackground());
        EXPECT_EQ(h.model->animalError(), BackgroundRemovalError::invalidResult().description());
    }
}

// --- Packs -------------------------------------------------------------------------------------

struct PackStaleness {
    Meanwhile meanwhile;
    // Whether the loaded pack is expected to be taken over.
    bool installed;
};

class PackLoadDuring : public testing::TestWithParam<PackStaleness> {};

TEST_P(PackLoadDuring, ABreakThatBeganMakesThePackStaleEvenWhenItEnded) {
    Harness h;
    PendingWork<PackResult, QString> loads;
    h.model->setPackLoader(loads.worker());
    h.model->chooseAnimationPack();
    h.chooser->answer(packFolder);
    ASSERT_EQ(loads.started(), 1u);

    happen(*h.model, GetParam().meanwhile);
    // 20 frames at 10 fps make a leave clip of 2 seconds. That differs from the usual 0.7, so the
    // departure below shows that the pack's own timing was applied.
    loads.finish(0, makePack(h.path("packs"), {.fps = 10, .leaveFrames = 20}));
    ASSERT_TRUE(waitFor([&] { return !h.model->importingAnimation(); }));

    EXPECT_EQ(h.model->importedPack().has_value(), GetParam().installed);
    if (GetParam().installed) {
        EXPECT_EQ(h.model->animalSource(), AnimalSource::importedAnimation());
        EXPECT_EQ(h.model->machine().departureSeconds(), 2);
    } else {
        EXPECT_EQ(h.model->animalError(),
                  L10n::text("读取期间发生了休息，动画未替换。请停止后重试。"));
    }
}

// The last row is where packs and photos part: a break that is already over still makes the pack
// stale.
INSTANTIATE_TEST_SUITE_P(ModelPackImport, PackLoadDuring,
                         testing::Values(PackStaleness{Meanwhile::nothing, true},
                                         PackStaleness{Meanwhile::breakBegan, false},
                                         PackStaleness{Meanwhile::breakBeganEnded, false}),
                         [](const auto& test) { return nameOf(test.param.meanwhile); });

TEST(ModelPackImport, APackWhoseImportWasEndedIsNeitherInstalledNorReported) {
    Harness h;
    PendingWork<PackResult, QString> loads;
    h.model->setPackLoader(loads.worker());
    h.model->chooseAnimationPack();
    h.chooser->answer(packFolder);
    // Ends the import while its load is still running; the result that follows has no import left
    // to report to.
    h.model->endTicking();
    EXPECT_FALSE(h.model->importingAnimation());

    loads.finish(0, std::unexpected(QStringLiteral("broken")));
    // The model should not change at all, so there is no condition to wait for; pending work is
    // simply given time to arrive.
    settle();

    EXPECT_FALSE(h.model->importedPack());
    EXPECT_FALSE(h.model->animalError());
}

TEST(ModelPackImport, AFailedLoadIsReportedAndACancelledPanelChangesNothing) {
    Harness h;
    PendingWork<PackResult, QString> loads;
    h.model->setPackLoader(loads.worker());

    h.model->chooseAnimationPack();
    ASSERT_TRUE(h.model->importingAnimation());
    h.chooser->answer(std::nullopt);
    EXPECT_FALSE(h.model->importingAnimation());
    // Choosing a pack blocks editing, and a cancelled panel must lift that again.
    EXPECT_TRUE(h.model->canEditAnimal());

    h.model->chooseAnimationPack();
    h.chooser->answer(packFolder);
    loads.finish(0, std::unexpected(QStringLiteral("no animation.json")));
    ASSERT_TRUE(waitFor([&] { return !h.model->importingAnimation(); }));
    // The reason goes into the placeholder of the translated sentence after the lookup, because
    // the key has to be looked up with {0} still in it.
    EXPECT_EQ(h.model->animalError(),
              L10n::text("动画未替换：{0}").replace("{0}", "no animation.json"));
}

TEST(ModelPackImport, TheDepartureLastsTheLeaveClipWithinItsBounds) {
    // At 10 fps, 20 leave frames last 2.0 seconds and are used as they are. 5 frames would last
    // 0.5 and are raised to 0.7, which also applies when there is no leave clip.
    for (const auto& [leaveFrames, expected] :
         std::vector<std::pair<int, double>>{{20, 2.0}, {5, 0.7}, {0, 0.7}}) {
        Harness h;
        h.model->importAnimationPack(
            makePack(h.path("packs"), {.fps = 10, .leaveFrames = leaveFrames}));
        EXPECT_EQ(h.model->machine().departureSeconds(), expected) << leaveFrames;
    }
}

TEST(ModelPackImport, IsRefusedWhileTheAnimalIsOnScreenAndKeepsThePhoto) {
    Harness h;
    h.model->importAnimalData(pngBytes(opaquePhoto().image));
    // Built before the break, so that only the import itself is put to the test while the animal
    // is on screen.
    const AnimationPack pack = makePack(h.path("packs"));
    h.model->callCat();
    h.model->importAnimationPack(pack);
    EXPECT_EQ(h.model->animalError(), L10n::text("请停止休息并等待图片处理结束，再导入动画。"));
    EXPECT_EQ(h.model->animalSource(), AnimalSource::photo());

    h.model->stop();
    h.model->importAnimationPack(pack);
    EXPECT_EQ(h.model->animalSource(), AnimalSource::importedAnimation());
    // Importing a pack changes the choice but keeps the photo, which is why selectPhotoAnimal can
    // go back to it.
    EXPECT_TRUE(h.model->originalAnimalPhoto());
    h.model->selectPhotoAnimal();
    EXPECT_EQ(h.model->animalSource(), AnimalSource::photo());
}

// --- Photo settings ----------------------------------------------------------------------------

TEST(ModelPhotoSettings, TheSizeIsSanitisedBeforeItIsCommitted) {
    Harness h;
    // Not-a-number gives the default 1.0, and other values are held between 0.65 and 1.1: 2
    // becomes 1.1, 0.1 becomes 0.65, and 0.9 passes unchanged.
    for (const auto& [given, committed] : std::vector<std::pair<double, double>>{
             {std::nan(""), 1.0}, {2, 1.1}, {0.1, 0.65}, {0.9, 0.9}}) {
        h.model->setAnimalScale(given);
        EXPECT_EQ(h.model->animalScale(), committed) << given;
    }
    h.model->callCat();
    h.model->setAnimalScale(0.8);
    EXPECT_EQ(h.model->animalError(), L10n::text("请先停止休息，再调整大小。"));
}

TEST(ModelPhotoSettings, EveryPreviewAssignmentRestartsItsStart) {
    Harness h;
    h.model->setPreviewingPhotoEffect(true);
    EXPECT_EQ(h.model->photoPreviewStarted(), startInstant);
    h.clock->advance(2);
    // The preview is already on, yet setting it again moves the start to the current time, so the
    // effect plays from its beginning. Setting it to false clears the start.
    h.model->setPreviewingPhotoEffect(true);
    EXPECT_EQ(h.model->photoPreviewStarted(), startInstant + 2);
    h.model->setPreviewingPhotoEffect(false);
    EXPECT_FALSE(h.model->photoPreviewStarted());
}
