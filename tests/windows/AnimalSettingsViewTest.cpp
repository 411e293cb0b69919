#include "AnimalWindowFixture.h"
#include "WindowTestSupport.h"
#include "localization/L10n.h"
#include "overlay/AnimalArtwork.h"
#include "overlay/MotionEnvironment.h"
#include "style/buttons/PaperButton.h"
#include "style/palette/DozelPalette.h"
#include "windows/animal/AnimalPanels.h"
#include "windows/animal/AnimalPhotoControls.h"
#include "windows/animal/AnimalTexts.h"
#include "windows/kit/FittedLabel.h"
#include "windows/kit/NoticeNote.h"
#include "windows/kit/PaperSpinner.h"
#include "windows/kit/PaperSwitch.h"
#include "windows/kit/SymbolButton.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSlider>

namespace {

using AnimalWindow = AnimalWindowFixture;

// Asks whether the widget would show once its window does, so the answer depends on the widget and
// the parents between them and not on whether the window itself is on screen.
bool shown(const QWidget* widget) {
    return widget->isVisibleTo(widget->window());
}

TEST_F(AnimalWindow, TheDefaultCatShowsOnlyThePlateAndHasNothingToRestore) {
    AnimalSettingsView& window = open();
    EXPECT_FALSE(shown(window.sourceRow()));
    EXPECT_FALSE(shown(window.photoControls()));
    EXPECT_FALSE(shown(window.sizeRow()));
    EXPECT_FALSE(shown(window.notice()));
    EXPECT_EQ(window.captionText(), "Current animation: Ginger in pyjamas");
    EXPECT_TRUE(shown(window.infoButton()));
    EXPECT_FALSE(window.restoreButton()->isEnabled());

    // Any cat but the default gives Restore something to do; clicking it must bring back the
    // ginger cat in the model, not just in the caption.
    model->selectBuiltinCat(BuiltinCat::drawn);
    EXPECT_EQ(window.captionText(), "Current: Dozel's sleeping cat");
    EXPECT_FALSE(shown(window.infoButton()));
    EXPECT_TRUE(window.restoreButton()->isEnabled());
    window.restoreButton()->click();
    EXPECT_EQ(model->animalSource(), AnimalSource::builtIn(BuiltinCat::gingerPajama));
}

// The buttons whose labels start with a symbol, and one text button that has none.
TEST_F(AnimalWindow, TheLabelledButtonsCarryTheirSymbols) {
    AnimalSettingsView& window = open();
    model->importAnimalData(photoPNG(false));
    const auto symbolOf = [](QAbstractButton* button) {
        // The accessors hand out general buttons, so the cast reaches the symbol. It gives null
        // for any other kind of button, so pass nothing but a PaperButton.
        return qobject_cast<PaperButton*>(button)->leadingSymbol();
    };
    EXPECT_EQ(symbolOf(window.photoImportButton()), DozelSymbol::photo);
    EXPECT_EQ(symbolOf(window.packImportButton()), DozelSymbol::filmStack);
    EXPECT_EQ(symbolOf(window.restoreButton()), DozelSymbol::arrowCounterclockwise);
    EXPECT_EQ(symbolOf(window.photoControls()->cutoutButton()), DozelSymbol::crop);
    EXPECT_EQ(symbolOf(window.photoControls()->previewButton()), std::nullopt);
}

// The plate's preview reads the desktop's setting through the views' environment, while shown.
TEST_F(AnimalWindow, ThePreviewPausesWhileMotionIsReduced) {
    // Motion has to be allowed from before the window opens until the end of the test; otherwise
    // the preview would not be running at the first check.
    const MotionEnvironment::Scope motion(false);
    AnimalSettingsView& window = open();
    model->setPreviewingPhotoEffect(true);
    // Asserted before motion is reduced, since a preview that never started would also pass the
    // check for a paused one.
    ASSERT_TRUE(window.preview()->isScheduleRunning());
    MotionEnvironment::shared().setReduceMotion(true);
    EXPECT_FALSE(window.preview()->isScheduleRunning());
    MotionEnvironment::shared().setReduceMotion(false);
    EXPECT_TRUE(window.preview()->isScheduleRunning());
}

// Follows one opaque photo through the whole cutout: offered, running, cancelled, then finished.
// The steps build on each other, as the cancelled run must leave no cutout behind for the button
// to start afresh.
TEST_F(AnimalWindow, AnOpaquePhotoOffersTheCutoutAndARunningCutoutLocksTheAnimal) {
    AnimalSettingsView& window = open();
    model->importAnimalData(photoPNG(false));
    ASSERT_TRUE(model->originalAnimalPhoto());
    AnimalPhotoControls* photo = window.photoControls();
    EXPECT_TRUE(shown(photo));
    EXPECT_TRUE(shown(window.sizeRow()));
    EXPECT_EQ(window.captionText(), "Current: your local photo");
    // The second argument says whether this build can remove backgrounds; with false the hint
    // gives other advice, as the next but one test shows.
    EXPECT_EQ(AnimalTexts::photoHint(*model, true),
              "This photo has no transparent background. Choose Remove background, or import a "
              "transparent PNG.");
    EXPECT_EQ(photo->cutoutButton()->text(), "Remove background");
    // Chip 0 is the original photo and chip 1 the cutout.
    EXPECT_FALSE(photo->versionPicker()->chipButtons()[1]->isEnabled()); // no cutout yet
    EXPECT_TRUE(photo->versionPicker()->chipButtons()[0]->isEnabled());

    // The button starts the removal: the spinner and Cancel replace it, every control that
    // changes the animal is locked and says why, the preview and the notes stay usable.
    photo->setCutoutProcessor(pendingCutout());
    // The pending processor never delivers by itself, so the running state holds still for all the
    // checks up to Cancel.
    photo->cutoutButton()->click();
    ASSERT_TRUE(model->removingBackground());
    EXPECT_TRUE(shown(photo->cutoutSpinner()));
    EXPECT_TRUE(shown(photo->cancelButton()));
    EXPECT_FALSE(shown(photo->cutoutButton()));
    for (QWidget* control : photo->animalControls()) {
        EXPECT_FALSE(control->isEnabled());
        EXPECT_FALSE(control->toolTip().isEmpty());
    }
    EXPECT_FALSE(window.sizeRow()->slider()->isEnabled());
    EXPECT_FALSE(window.photoImportButton()->isEnabled());
    EXPECT_FALSE(window.restoreButton()->isEnabled());
    EXPECT_TRUE(photo->previewButton()->isEnabled());
    EXPECT_TRUE(photo->notesButton()->isEnabled());
    EXPECT_EQ(photo->notes()->lastLine(),
              L10n::text("正在本机分离前景…原图保留，取消后不应用结果。"));

    photo->cancelButton()->click();
    // Cancelling takes effect within the click; nothing is waited for here, unlike the finished
    // cutout below.
    EXPECT_FALSE(model->removingBackground());
    EXPECT_TRUE(shown(photo->cutoutButton()));
    EXPECT_TRUE(photo->effectPicker()->chipButtons()[0]->isEnabled());

    // A cutout that succeeds is shown and can be chosen; the button then cuts out again.
    photo->setCutoutProcessor(instantCutout());
    photo->cutoutButton()->click();
    // Even the instant processor's result is waited for instead of being expected as soon as the
    // click returns.
    ASSERT_TRUE(waitFor([&] { return !model->removingBackground(); }));
    ASSERT_TRUE(model->cutoutAnimalPhoto());
    EXPECT_TRUE(model->usingCutout());
    EXPECT_EQ(photo->cutoutButton()->text(), "Cut out again");
    // Going back to the original keeps the cutout, so the hint below is about the opaque photo
    // again but now says "Cut out again" in place of "Remove background".
    photo->versionPicker()->chipButtons()[0]->click();
    EXPECT_FALSE(model->usingCutout());
    EXPECT_EQ(AnimalTexts::photoHint(*model, true),
              "This photo has no transparent background. Choose Cut out again, or import a "
              "transparent PNG.");
}

TEST_F(AnimalWindow, WithoutBackgroundRemovalTheButtonIsOffAndTheTextsSaySo) {
    // Opens the window as a build without background removal would; the photo itself is the same
    // opaque one as in the test above.
    AnimalSettingsView& window = open(false);
    model->importAnimalData(photoPNG(false));
    EXPECT_FALSE(window.photoControls()->cutoutButton()->isEnabled());
    EXPECT_EQ(
        AnimalTexts::photoHint(*model, false),
        L10n::text("这张照片有背景；这个版本的 Dozel 不含自动抠图，可先导出透明 PNG 再导入。"));
    EXPECT_EQ(window.photoControls()->notes()->lastLine(),
              L10n::text("这个版本的 Dozel 不含自动抠图；仍可导入透明 PNG。"));
}

TEST_F(AnimalWindow, ABreakDisablesEveryAnimalControlAndTheNoticeSaysWhy) {
    AnimalSettingsView& window = open();
    // The photo has to come before the break, because an import during it is refused, as the end
    // of this test shows.
    model->importAnimalData(photoPNG(true));
    model->callCat();
    ASSERT_TRUE(model->machine().catVisible());

    // The controls outside the photo section are added by hand; animalControls() covers those
    // inside it. A new control that changes the animal belongs in one of the two, or this test
    // will not notice it staying enabled.
    std::vector<QWidget*> locked{window.photoImportButton(), window.packImportButton(),
                                 window.restoreButton(), window.sizeRow()->slider()};
    for (QWidget* control : window.photoControls()->animalControls())
        locked.push_back(control);
    for (QWidget* control : locked)
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    for (QWidget* control : window.photoControls()->animalControls())
        EXPECT_EQ(control->toolTip(),
                  L10n::text("休息中不能更换照片或大小。先在设置窗口点「停止」。"));
    // The preview is checked apart from the locked controls because it does not change the animal:
    // a running cutout leaves it usable, a break does not.
    EXPECT_FALSE(window.photoControls()->previewButton()->isEnabled());
    ASSERT_TRUE(shown(window.notice()));
    EXPECT_EQ(window.notice()->text(),
              L10n::text("休息中不能更换照片或大小。先在设置窗口点「停止」。"));
    EXPECT_EQ(window.notice()->tone(), DozelPalette::secondary);

    // A refused change shows the model's error instead, in the alert colour.
    model->importAnimalData(photoPNG(false));
    EXPECT_EQ(window.notice()->text(), L10n::text("请先停止休息，再更换照片或大小。"));
    EXPECT_EQ(window.notice()->tone(), DozelPalette::alert);
}

// The slider counts in thousandths of the scale: 650 to 1100 stands for 65% to 110%, and position
// 800 is a scale of 0.8. A drag changes the draft alone, and the release writes the scale and
// clears the draft.
TEST_F(AnimalWindow, TheSliderDraftsWhileDraggedAndCommitsOnceOnRelease) {
    EXPECT_EQ(AnimalTexts::percentage(0.65), "65%");
    EXPECT_EQ(AnimalTexts::percentage(1.1), "110%");
    // 82.5% rounds up to 83%.
    EXPECT_EQ(AnimalTexts::percentage(0.825), "83%");
    // A value that is no number falls back to full size, and one beyond the range is held at its
    // end, so 2 becomes 1.1.
    EXPECT_EQ(AnimalTexts::draftScale(std::nan("")), 1.0);
    EXPECT_EQ(AnimalTexts::draftScale(2), 1.1);

    AnimalSettingsView& window = open();
    model->importAnimalData(photoPNG(true));
    QSlider* slider = window.sizeRow()->slider();
    EXPECT_EQ(slider->minimum(), 650);
    EXPECT_EQ(slider->maximum(), 1100);

    // A press and release without a move changes nothing.
    slider->setSliderDown(true);
    slider->setSliderDown(false);
    EXPECT_EQ(model->animalScale(), 1.0);
    EXPECT_FALSE(model->animalScaleDraft());

    // Moving the position while the slider is down is what Qt reports as a drag, so this takes the
    // path a mouse would.
    slider->setSliderDown(true);
    slider->setSliderPosition(800);
    EXPECT_EQ(model->animalScaleDraft(), 0.8);
    EXPECT_EQ(window.sizeRow()->percentageText(), "80%");
    // The saved scale stays at 1.0 although the label already reads 80%.
    EXPECT_EQ(model->animalScale(), 1.0);
    slider->setSliderDown(false);
    EXPECT_FALSE(model->animalScaleDraft());
    EXPECT_DOUBLE_EQ(model->animalScale(), 0.8);
}

TEST_F(AnimalWindow, ThePickersWriteThroughTheModelAndFollowWhatItSays) {
    AnimalSettingsView& window = open();
    model->importAnimalData(photoPNG(true));
    auto* effects = window.photoControls()->effectPicker();
    ASSERT_EQ(effects->chipButtons().size(), 4u);
    effects->chipButtons()[3]->click();
    EXPECT_EQ(model->photoEffect(), PhotoEffect::roam);
    EXPECT_TRUE(effects->chipButtons()[3]->selected());
    // The arrow keys move the choice.
    effects->chipButtons()[3]->setFocus();
    // Left moves from chip 3 to chip 2, and both the model's effect and the keyboard focus must go
    // along.
    QTest::keyClick(effects->chipButtons()[3], Qt::Key_Left);
    EXPECT_EQ(model->photoEffect(), PhotoEffect::floating);
    EXPECT_TRUE(effects->chipButtons()[2]->hasFocus());

    // A refused write leaves the chip where the model is.
    model->callCat();
    // The click reaches the picker, but the model refuses it during a break; chip 2 must stay
    // selected, so the picker takes its state from the model and not from the click.
    effects->chipButtons()[0]->click();
    EXPECT_EQ(model->photoEffect(), PhotoEffect::floating);
    EXPECT_TRUE(effects->chipButtons()[2]->selected());
}

TEST_F(AnimalWindow, APhotoFileOrAPackFolderDroppedOnTheWindowIsImported) {
    AnimalSettingsView& window = open();
    const QString photoPath = folder.filePath(QStringLiteral("pet.png"));
    {
        // The inner block closes the file, which puts all its bytes on disk before the window
        // reads it.
        QFile file(photoPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photoPNG(true));
    }
    // Sends the two events of a real drop. The answer tells whether the window accepted the drag,
    // not whether the import worked, so callers wait for the model afterwards. The events merely
    // point at the data, which has to outlive both.
    const auto drop = [&](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // A window that refuses the drag gets no drop, as under a real desktop.
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
        return true;
    };
    ASSERT_TRUE(drop(photoPath));
    ASSERT_TRUE(waitFor([&] { return model->originalAnimalPhoto().has_value(); }));
    EXPECT_TRUE(model->animalSource().isPhoto());

    ASSERT_TRUE(drop(QStringLiteral(DOZEL_SOURCE_DIR "/assets/animations/space-pajama-kitten")));
    ASSERT_TRUE(waitFor([&] { return model->animalSource().isImportedAnimation(); }));
    // A copy of a built-in pack shows as that cat, without the source row.
    EXPECT_EQ(window.captionText(), "Current animation: Space-pyjama kitten");
    EXPECT_FALSE(shown(window.sourceRow()));

    // Nothing is taken while the animal is on the desktop.
    model->callCat();
    EXPECT_FALSE(drop(photoPath));
}

// What the window shows is what it draws now: as the photo controls appear beside an imported
// pack the plate shrinks, and no sliver of its old paper or shadow stays behind on the ground.
TEST_F(AnimalWindow, APlateThatShrinksLeavesNothingOfItsOldPaperOnScreen) {
    AnimalSettingsView& window = open();
    ASSERT_TRUE(importRenamedPack());
    // Lets the layout settle first, so the height below is that of the plate beside the pack and
    // not an earlier one.
    QApplication::processEvents();
    const int plateHeight = window.preview()->height();
    model->importAnimalData(photoPNG(false));
    QApplication::processEvents();
    // Without a smaller plate no old paper could be left over, and the comparison below would
    // prove nothing.
    ASSERT_LT(window.preview()->height(), plateHeight) << "the plate no longer shrinks here";

    // One picture is read back from the screen and the other is drawn afresh, so paint left behind
    // shows in the first alone. Both are brought to the same format, or equal colours could
    // compare as different.
    const QImage onScreen =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The loops use the same coordinates in both pictures, so the sizes must agree first.
    ASSERT_EQ(onScreen.size(), drawn.size());
    int stale = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            stale += onScreen.pixel(x, y) != drawn.pixel(x, y);
    EXPECT_EQ(stale, 0) << "pixels on screen that the window no longer draws";
}

// Every state the review set looks at, in two long, a Cyrillic and a CJK language beside
// English: every one-line title and every button's label shows whole. With DOZEL_REVIEW_DIR set
// the pictures are kept.
class AnimalWindowReview : public AnimalWindowFixture,
                           public testing::WithParamInterface<AppLanguage> {};

TEST_P(AnimalWindowReview, EveryStateShowsItsWholeTexts) {
    model->selectLanguage(GetParam());
    const QString tag = toRaw(GetParam());
    AnimalSettingsView& window = open();
    // Saves and checks one state under its name. Every call works on the same window and model, so
    // a state includes whatever the steps before it left.
    const auto look = [&](const char* name) {
        SCOPED_TRACE(name);
        keep(window, QStringLiteral("animal-%1-%2").arg(QString::fromLatin1(name), tag));
        for (const FittedLabel* label : window.findChildren<FittedLabel*>()) {
            // Each state hides some rows, and text that nobody sees need not fit.
            if (label->isVisible()) {
                EXPECT_TRUE(label->showsWholeText()) << label->text().toStdString();
            }
        }
        for (const PaperButton* button : window.findChildren<PaperButton*>()) {
            if (button->isVisible()) {
                EXPECT_TRUE(button->showsWholeLabel()) << button->text().toStdString();
            }
        }
    };
    look("default");
    model->selectBuiltinCat(BuiltinCat::drawn);
    look("drawn");
    model->selectBuiltinCat(BuiltinCat::spaceKitten);
    look("space-kitten");

    // Bytes that cannot be read as an image bring up the error notice, so its text is checked for
    // length too.
    model->importAnimalData(QByteArray("not an image"));
    look("failed-import");

    model->importAnimalData(photoPNG(false));
    for (const auto& [effect, name] :
         std::vector<std::pair<PhotoEffect, const char*>>{{PhotoEffect::still, "photo-still"},
                                                          {PhotoEffect::breathe, "photo-breathe"},
                                                          {PhotoEffect::floating, "photo-float"},
                                                          {PhotoEffect::roam, "photo-roam"}}) {
        model->selectPhotoEffect(effect);
        look(name);
    }
    // A cutout that does not finish holds the spinner and Cancel in place for the picture; it is
    // cancelled before the next one starts.
    model->beginBackgroundRemoval(pendingCutout());
    look("photo-cutting-out");
    model->cancelBackgroundRemoval();
    model->beginBackgroundRemoval(instantCutout());
    ASSERT_TRUE(waitFor([&] { return !model->removingBackground(); }));
    look("photo-cutout");
    model->selectPhotoEffect(PhotoEffect::still);
    model->setRainbowOutline(true);
    look("photo-cutout-outline");

    ASSERT_TRUE(importRenamedPack());
    look("pack");
    // Turns from the pack back to the photo while both stay imported, the state in which the
    // window has two sources to offer.
    model->selectAnimation(false);
    look("photo-beside-pack");

    model->callCat();
    look("break");

    // The two popovers' contents on their own.
    model->stop();
    model->selectAnimation(true);
    // The content comes without a window around it, so the test owns it and shows it by itself.
    std::unique_ptr<QWidget> provenance(AnimalSettingsView::provenance(*model));
    provenance->show();
    keep(*provenance, QStringLiteral("animal-provenance-%1").arg(tag));
    std::unique_ptr<QWidget> notes(AnimalSettingsView::photoNotes(*model, true));
    notes->show();
    keep(*notes, QStringLiteral("animal-photo-notes-%1").arg(tag));
}

INSTANTIATE_TEST_SUITE_P(Languages, AnimalWindowReview,
                         testing::Values(AppLanguage::english, AppLanguage::german,
                                         AppLanguage::french, AppLanguage::russian,
                                         AppLanguage::japanese),
                         [](const auto& language) {
                             // Test names may hold letters, digits and underscores but no hyphen,
                             // so a tag such as pt-BR would become pt_BR.
                             return toRaw(language.param).replace('-', '_').toStdString();
                         });

} // namespace
