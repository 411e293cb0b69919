/*
 * Drives a live settings window from both sides: clicks and keys must reach the model, and changes
 * to the model must show in the controls. The tests share the fixture's model, clock and view, and
 * open() has to follow any change of model, since the window works on the model it was opened
 * with. Time moves when a test advances the clock, and shows after a tick. Further tests look at
 * pixels, the keyboard focus and a chip row set up outside the window. Popover, notice and chips
 * are checked in the same two directions.
 */
#include "SettingsWindowFixture.h"
#include "WindowTestSupport.h"
#include "localization/L10n.h"
#include "model/SettingsPreferences.h"
#include "overlay/MotionEnvironment.h"
#include "style/buttons/PaperButton.h"
#include "style/palette/DozelPalette.h"
#include "style/paper/PaintedGround.h"
#include "style/paper/PasteupAssets.h"
#include "support/TestImages.h"
#include "windows/kit/FocusRing.h"
#include "windows/kit/NoticeNote.h"
#include "windows/kit/PaperSwitch.h"
#include "windows/kit/Popover.h"
#include "windows/kit/SymbolButton.h"
#include "windows/settings/AnimalChip.h"
#include "windows/settings/AnimalChipRow.h"
#include "windows/settings/DurationComboBox.h"
#include "windows/settings/LanguagePicker.h"
#include "windows/settings/PreferencesColumn.h"
#include "windows/settings/SessionColumn.h"
#include "windows/settings/SettingsNotes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <sys/stat.h>

namespace {

using SettingsView_ = SettingsWindowFixture;

// One table holds the whole look of the window per phase, so a new phase or a changed rule for a
// button belongs in a row here.
TEST_F(SettingsView_, EveryPhaseShowsItsButtonsAndStates) {
    struct Row {
        const char* name;
        // Brings the model into the phase by the same calls the controls make.
        std::function<void(DozelModel&)> reach;
        QString primary;
        bool primaryEnabled;
        bool stopShown;
        QString call;
        bool callEnabled;
        bool chipsEnabled;
    };
    const std::vector<Row> rows{
        {"idle", [](DozelModel&) {}, "Start Focus", true, false, "Call the cat now", true, true},
        {"working", [](DozelModel& m) { m.start(); }, "Pause timer", true, true, "Call the cat now",
         true, true},
        {"paused",
         [](DozelModel& m) {
             // A pause needs a running focus, so start comes first.
             m.start();
             m.pause();
         },
         "Resume", true, true, "Call the cat now", true, true},
        {"resting", [](DozelModel& m) { m.callCat(); }, "Send the cat back", true, true,
         "The cat is already on screen", false, false},
        {"complete-break",
         [](DozelModel& m) {
             // The setting goes in before the cat is called: made during a break, the change would
             // wait for the next phase.
             SessionSettings settings = m.settings();
             settings.completeBreak = true;
             m.setSettings(settings);
             m.callCat();
         },
         "Send the cat back", false, true, "The cat is already on screen", false, false},
        {"leaving",
         [](DozelModel& m) {
             // Dismissing needs a break under way. The phase is then leaving and not idle, so Stop
             // still shows and the chips are still disabled.
             m.callCat();
             m.dismiss();
         },
         "The cat is leaving…", false, true, "The cat is already on screen", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeModel(false);
        SettingsView& window = open();
        // The model moves after the window is open, so the row tests that the open window follows,
        // not merely that it starts out right.
        row.reach(*model);
        SessionColumn* session = window.sessionColumn();
        PreferencesColumn* preferences = window.preferencesColumn();
        EXPECT_EQ(session->primaryButton()->text(), row.primary);
        EXPECT_EQ(session->primaryButton()->isEnabled(), row.primaryEnabled);
        // isVisible is true only if the parents show too, so this also relies on open() having
        // shown the window.
        EXPECT_EQ(session->stopButton()->isVisible(), row.stopShown);
        EXPECT_EQ(preferences->callButton()->text(), row.call);
        EXPECT_EQ(preferences->callButton()->isEnabled(), row.callEnabled);
        for (AnimalChip* chip : session->chipRow()->chips())
            EXPECT_EQ(chip->isEnabled(), row.chipsEnabled);
        // The catalog is always one click away.
        EXPECT_TRUE(session->chipRow()->moreCatsButton()->isEnabled());
        keep(capture(), QStringLiteral("settings-%1").arg(QLatin1String(row.name)));
    }
}

// The steps build on one another in a single model: the main button starts and then pauses, and
// Stop leads back to idle, from where the cat is called at the end.
TEST_F(SettingsView_, ControlsCallTheModel) {
    SettingsView& window = open();
    SessionColumn* session = window.sessionColumn();
    PreferencesColumn* preferences = window.preferencesColumn();

    QTest::mouseClick(session->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(model->machine().phase(), SessionPhase::working);
    // The same button as before, now with another operation, since the phase has changed.
    QTest::mouseClick(session->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(model->machine().phase(), SessionPhase::paused);
    QTest::mouseClick(session->stopButton(), Qt::LeftButton);
    EXPECT_EQ(model->machine().phase(), SessionPhase::idle);

    // The old value is read first, so the check holds whichever way sound is set by default. The
    // next switch is different: it expects auto restart to be off at first.
    const bool sound = model->settings().soundEnabled;
    QTest::mouseClick(preferences->soundSwitch(), Qt::LeftButton);
    EXPECT_EQ(model->settings().soundEnabled, !sound);
    EXPECT_EQ(preferences->soundSwitch()->isChecked(), !sound);
    QTest::mouseClick(preferences->autoRestartSwitch(), Qt::LeftButton);
    EXPECT_TRUE(model->settings().autoRestart);

    // The link's symbol is part of it.
    EXPECT_EQ(qobject_cast<PaperButton*>(session->animalLink())->leadingSymbol(),
              DozelSymbol::photo);
    EXPECT_EQ(qobject_cast<PaperButton*>(preferences->callButton())->leadingSymbol(),
              DozelSymbol::pawprint);
    // The link's ampersand is written text, which a screen reader reads whole.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(session->animalLink())->text(QAccessible::Name),
              QStringLiteral("Animal & Photos…"));
    // Clicks close to the left edge, where the symbol is, and not in the middle, where QTest
    // clicks if no point is given.
    QTest::mouseClick(session->animalLink(), Qt::LeftButton, {}, QPoint(4, 10));
    QTest::mouseClick(session->chipRow()->moreCatsButton(), Qt::LeftButton);
    // The two controls lead to different places, so each counter must have gone up by exactly one.
    EXPECT_EQ(animalWindowRequests, 1);
    EXPECT_EQ(catalogRequests, 1);

    // Comes last because a break disables the chips and this button.
    QTest::mouseClick(preferences->callButton(), Qt::LeftButton);
    EXPECT_EQ(model->machine().phase(), SessionPhase::resting);
}

// Settings that can't reach the disk are told in the window, in the window's language: a change
// that fails to save, and a stored file that can't be read (nothing is written over it then).
TEST_F(SettingsView_, SettingsThatCantBeSavedAreToldInTheWindow) {
    // A plain file stands where a folder is needed, so the folder for Dozel.ini can't be created
    // below it. Unlike a folder without write permission, this also fails for a user with full
    // rights.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the settings folder belongs
    // Takes the place of the fixture's model before open(), so the window shows this one's
    // failures.
    model = std::make_unique<DozelModel>(
        std::make_shared<SettingsPreferences>(blocked + QStringLiteral("/Dozel/Dozel.ini")), false,
        clock, std::nullopt, nullptr);
    SettingsView& window = open();
    NoticeNote* notice = window.preferencesColumn()->settingsNotice();
    // Nothing has been saved yet, so there is nothing to tell; the click on the switch below
    // causes the first save.
    EXPECT_FALSE(notice->isVisible());
    QTest::mouseClick(window.preferencesColumn()->soundSwitch(), Qt::LeftButton);
    EXPECT_TRUE(notice->isVisible());
    // Compares just the fixed start of the note; what follows the colon is left open.
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("Settings can't be saved: ")))
        << notice->text().toStdString();
    EXPECT_EQ(notice->tone(), DozelPalette::alert);

    // Below the home folder, where the person's settings live: the note names it from "~".
    const QTemporaryDir settingsFolder(QDir::homePath() + QStringLiteral("/dozel-settings-XXXXXX"));
    const QString fifo = settingsFolder.filePath(QStringLiteral("Dozel.ini"));
    // A named pipe that its owner may read and write: permissions don't stand in the way, so its
    // kind is what rules it out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The old window works on the old model, so it has to go before that model is replaced.
    view.reset();
    model = std::make_unique<DozelModel>(std::make_shared<SettingsPreferences>(fifo), false, clock,
                                         std::nullopt, nullptr);
    SettingsView& reopened = open();
    // The first notice went with its window, so the pointer has to be fetched again.
    notice = reopened.preferencesColumn()->settingsNotice();
    // Visible straight after opening, with no change made: the unreadable file is found when
    // settings are loaded, not at the first save.
    EXPECT_TRUE(notice->isVisible());
    // The expected path is built from the home folder, giving something like
    // ~/dozel-settings-Ab12Cd/Dozel.ini, as the folder's last six characters differ from run to
    // run.
    EXPECT_EQ(notice->text(), QStringLiteral("Can't read ~/%1 (it isn't a regular file); settings "
                                             "won't be saved.")
                                  .arg(QDir::home().relativeFilePath(fifo)));
    // The notice is already on show, so its text has to be made anew in the new language, not just
    // chosen when it first appears.
    model->selectLanguage(AppLanguage::german);
    EXPECT_TRUE(notice->text().endsWith(QStringLiteral("Einstellungen werden nicht gespeichert.")))
        << notice->text().toStdString();
}

TEST_F(SettingsView_, TheLanguagePickerChangesTheWindowsTextsAtOnce) {
    SettingsView& window = open();
    LanguagePicker* picker = window.preferencesColumn()->languagePicker();
    // Entry 0 stands for no choice of one's own: the override is empty while it is selected.
    EXPECT_EQ(picker->currentIndex(), 0);
    EXPECT_EQ(picker->itemText(LanguagePicker::indexOf(AppLanguage::german)),
              QStringLiteral("Deutsch"));

    // Sends the signal a person's choice would send. That alone doesn't move the picker's current
    // entry, so the index checked below must have come back from the model.
    picker->activated(LanguagePicker::indexOf(AppLanguage::german));
    EXPECT_EQ(model->languageOverride(), AppLanguage::german);
    EXPECT_EQ(window.sessionColumn()->primaryButton()->text(), QStringLiteral("Fokus starten"));
    // Looks the text up in the language now in force, so the expected value follows the switch. 25
    // is the default focus length in minutes.
    EXPECT_EQ(window.preferencesColumn()->focusLength()->lineEdit()->text(),
              L10n::text("{0} 分钟").replace("{0}", "25"));
    EXPECT_EQ(picker->currentIndex(), LanguagePicker::indexOf(AppLanguage::german));

    // Choosing entry 0 has to remove the override, not store a language, and the texts return to
    // English.
    picker->activated(0);
    EXPECT_EQ(model->languageOverride(), std::nullopt);
    EXPECT_EQ(window.sessionColumn()->primaryButton()->text(), QStringLiteral("Start Focus"));
}

// Sized by counting characters, the closed menu still shows every entry whole, in the languages
// whose own entry is longest and in one whose letters are wide.
TEST_F(SettingsView_, TheLanguagePickerFitsEveryEntry) {
    SettingsView& window = open();
    LanguagePicker* picker = window.preferencesColumn()->languagePicker();
    for (const AppLanguage language :
         {AppLanguage::english, AppLanguage::spanish, AppLanguage::russian, AppLanguage::korean}) {
        model->selectLanguage(language);
        // Entry 0 and the font may differ by language, so the size is asked for again after each
        // switch.
        picker->resize(picker->sizeHint());
        QStyleOptionComboBox option;
        option.initFrom(picker);
        // The style gives the part left for text once the frame and arrow are taken off; comparing
        // with the picker's full width would let a cut entry pass.
        const QRect field = picker->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, picker);
        // Goes through all entries and not just the selected one, since the closed menu has to
        // hold whichever is chosen.
        for (int index = 0; index < picker->count(); ++index)
            EXPECT_LE(picker->fontMetrics().horizontalAdvance(picker->itemText(index)),
                      field.width())
                << picker->itemText(index).toStdString() << " in " << int(language);
    }
    model->selectLanguage(std::nullopt);
}

TEST_F(SettingsView_, TheTickNeitherRebuildsNorDisturbsEditing) {
    SettingsView& window = open();
    DurationComboBox* focusBox = window.preferencesColumn()->focusLength();
    // A copy of the chip pointers, so the later comparison tells whether the very same chips are
    // still there. Chips made anew would fail it even if they looked alike.
    const auto chipsBefore = window.sessionColumn()->chipRow()->chips();
    model->start();
    focusBox->setFocus();
    // With everything selected, the typed 4 replaces the whole of the old text and isn't added to
    // it.
    focusBox->lineEdit()->selectAll();
    QTest::keyClicks(focusBox, QStringLiteral("4"));
    // Five steps of 0.2 seconds add up to one second, so the countdown has to change while the
    // field is being edited.
    for (int i = 0; i < 5; ++i) {
        clock->advance(0.2);
        model->tick();
    }
    // The half-typed 4 stays as it is. Had the tick written the model's length back, the field
    // would show the old minutes again.
    EXPECT_EQ(focusBox->lineEdit()->text(), QStringLiteral("4"));
    EXPECT_EQ(window.sessionColumn()->chipRow()->chips(), chipsBefore);
    // The other half of the rule: leaving the editor alone must not stop the countdown from
    // following the model.
    EXPECT_EQ(window.sessionColumn()->countdownLabel()->text(), model->countdown());

    // Enter in the field confirms the length and does not pause the timer.
    QTest::keyClick(focusBox, Qt::Key_Return);
    // The bare 4 is read as minutes, 4 * 60 = 240 seconds, and reaches the model at Enter. The
    // running phase goes on.
    EXPECT_EQ(model->settings().workSeconds, 240);
    EXPECT_EQ(model->machine().phase(), SessionPhase::working);
}

// Keys go to the window itself, not to a button, so this tests the window-wide shortcuts in their
// changing roles.
TEST_F(SettingsView_, EnterAndTheDismissShortcutFollowThePhase) {
    SettingsView& window = open();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(model->machine().phase(), SessionPhase::working);
    // Ctrl+Shift+D does nothing before a break.
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model->machine().phase(), SessionPhase::working);

    // The cat is called out of a running focus, which goes straight to the break.
    model->callCat();
    // Enter does nothing during a break; Ctrl+Shift+D sends the cat back.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(model->machine().phase(), SessionPhase::resting);
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // The cat is on its way out: the shortcut leads to leaving, not directly to idle.
    EXPECT_EQ(model->machine().phase(), SessionPhase::leaving);
}

TEST_F(SettingsView_, TheDismissShortcutDoesNothingDuringACompleteBreak) {
    SettingsView& window = open();
    SessionSettings settings = model->settings();
    // Set before the call, so that this very break is a complete one. Without it, the same key
    // would send the cat back, as in the test before.
    settings.completeBreak = true;
    model->setSettings(settings);
    model->callCat();
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model->machine().phase(), SessionPhase::resting);
}

TEST_F(SettingsView_, TheNotesPopoverOpensAndClosesWithTheModelsFlag) {
    SettingsView& window = open();
    PreferencesColumn* preferences = window.preferencesColumn();
    // The click goes by way of the model: the flag is set, and the popover opens because of it.
    QTest::mouseClick(preferences->notesButton(), Qt::LeftButton);
    EXPECT_TRUE(model->showingSettingsNotes());
    // The position checked next is settled only once the popover is on screen; without it the
    // remaining checks have no popover to look at, so the test stops.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preferences->notesPopover()));
    // Below its button.
    EXPECT_GT(preferences->notesPopover()->geometry().top(),
              preferences->notesButton()->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(preferences->notes()->phaseHintLabel()->text(), model->phaseHint());

    // The notes follow the phase while open.
    model->start();
    EXPECT_EQ(preferences->notes()->phaseHintLabel()->text(), model->phaseHint());

    // Here the popover closes from its own side, so the flag has to follow it. Left set, the flag
    // would claim open notes, and setting it again would be no change.
    QTest::keyClick(preferences->notesPopover(), Qt::Key_Escape);
    EXPECT_FALSE(preferences->notesPopover()->isVisible());
    EXPECT_FALSE(model->showingSettingsNotes());

    // Whoever sets the flag opens it; clearing it closes it.
    model->setShowingSettingsNotes(true);
    EXPECT_TRUE(preferences->notesPopover()->isVisible());
    model->setShowingSettingsNotes(false);
    EXPECT_FALSE(preferences->notesPopover()->isVisible());
}

TEST_F(SettingsView_, TabWalksTheControlsInReadingOrderWithARing) {
    SettingsView& window = open();
    SessionColumn* session = window.sessionColumn();
    PreferencesColumn* preferences = window.preferencesColumn();
    auto* ring = window.findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    // Without chips the expected order would lose a part and the test would prove less than it
    // says.
    ASSERT_FALSE(session->chipRow()->chips().empty());

    // The cycle from the main button, where the focus starts (Stop is hidden while idle).
    std::vector<QWidget*> expected{
        session->primaryButton(),           session->animalLink(),
        preferences->notesButton(),         preferences->focusLength(),
        preferences->breakLength(),         preferences->autoRestartSwitch(),
        preferences->completeBreakSwitch(), preferences->soundSwitch(),
        preferences->languagePicker(),      preferences->callButton()};
    // The chips come from the row itself, so the order holds for whatever number of animals there
    // is.
    for (AnimalChip* chip : session->chipRow()->chips())
        expected.push_back(chip);
    expected.push_back(session->chipRow()->moreCatsButton());
    // The main button stands at both ends: the last Tab must lead back to it, which shows that the
    // cycle closes and holds no further control.
    expected.push_back(session->primaryButton());

    // The ring shows only once the keyboard moves the focus.
    EXPECT_EQ(QApplication::focusWidget(), session->primaryButton());
    EXPECT_EQ(ring->ringedWidget(), nullptr);
    // Starts at 1 because entry 0 already has the focus before the first Tab.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // The key goes to whichever control has the focus now, as from a real keyboard, so one
        // wrong step also shows in those after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]);
        // The paper buttons draw their own ring; the window's ring surrounds every other control.
        const auto* paper = qobject_cast<PaperButton*>(expected[i]);
        EXPECT_TRUE(paper ? paper->showsFocusRing() : ring->ringedWidget() != nullptr);
    }
    // Space operates the focused control.
    preferences->soundSwitch()->setFocus(Qt::TabFocusReason);
    const bool sound = model->settings().soundEnabled;
    QTest::keyClick(preferences->soundSwitch(), Qt::Key_Space);
    EXPECT_EQ(model->settings().soundEnabled, !sound);
    // A click focuses without a ring, and so does the focus that moves on when its control is
    // disabled.
    QTest::mouseClick(preferences->autoRestartSwitch(), Qt::LeftButton);
    EXPECT_EQ(ring->ringedWidget(), nullptr);
    // Puts the focus on the main button, the control that is to be disabled under it.
    session->primaryButton()->setFocus();
    model->callCat();
    SessionSettings settings = model->settings();
    settings.completeBreak = true;
    // Set during the break, the change waits for the next phase. So the break is stopped and the
    // cat called again: the second break is the complete one, which disables the main button and
    // makes Qt pass the focus on.
    model->setSettings(settings);
    model->stop();
    model->callCat();
    EXPECT_FALSE(session->primaryButton()->isEnabled());
    EXPECT_EQ(ring->ringedWidget(), nullptr);
}

// The window is destroyed and built again on the same model, so whatever the new one shows must
// come from the model. Values kept in the old window alone would be lost.
TEST_F(SettingsView_, ReopeningShowsTheSameValues) {
    // A still preview, so the two pictures can be compared.
    const MotionEnvironment::Scope reducedMotion(true);
    open();
    // The clock isn't advanced anywhere in this test, so the running countdown reads the same in
    // both pictures.
    model->start();
    SessionSettings settings = model->settings();
    // Settings, language and phase all differ from the defaults; a new window that fell back to a
    // default would be noticed.
    settings.workSeconds = 42 * 60;
    settings.completeBreak = true;
    model->setSettings(settings);
    model->selectLanguage(AppLanguage::russian);
    const QImage before = capture();

    view.reset();
    SettingsView& again = open();
    EXPECT_EQ(again.preferencesColumn()->focusLength()->lineEdit()->text(),
              L10n::text("{0} 分钟").replace("{0}", "42"));
    EXPECT_TRUE(again.preferencesColumn()->completeBreakSwitch()->isChecked());
    EXPECT_EQ(again.preferencesColumn()->languagePicker()->currentIndex(),
              LanguagePicker::indexOf(AppLanguage::russian));
    EXPECT_EQ(again.sessionColumn()->primaryButton()->text(), L10n::text("暂停计时"));
    const QImage after = capture();
    // Both pictures are handed over before the comparison, so they are at hand if it fails.
    keep(before, QStringLiteral("reopen-before"));
    keep(after, QStringLiteral("reopen-after"));
    // Compares the pictures pixel by pixel, so it also covers what the checks above don't name.
    EXPECT_TRUE(after == before);
}

// The two columns paint their own ground, yet the window shows one picture: on either side of
// their border the ground continues the plate as if painted once from the window's corner, at
// one and at two pixels per point.
TEST_F(SettingsView_, TheGroundRunsOnAcrossTheColumnBorder) {
    // Needs the plate itself: without it, a match would say nothing about whether its picture runs
    // on across the border.
    ASSERT_TRUE(PasteupAssets::paintedGroundPixmap().has_value());
    SettingsView& window = open();
    // Lets the pending layout and paint events run before the size is read.
    QApplication::processEvents();
    const QSize size = window.size();
    const int border = SessionColumn::columnWidth;
    // The top rows near the border carry nothing but ground.
    const QRect band(border - 16, 0, 32, 10);
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // Window and reference go through the same image setup, so a difference can't come from
        // size, format or scale. The pixel ratio is set before painting, which lets both draw in
        // points.
        const auto paintAt = [&](const std::function<void(QPainter&)>& draw) {
            QImage image(size * scale, QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            // Black marks what nobody painted: a gap in the window's ground would differ strongly
            // from the reference.
            image.fill(Qt::black);
            QPainter painter(&image);
            draw(painter);
            return image;
        };
        const QImage shown = paintAt([&](QPainter& p) { window.render(&p); });
        // Paints the ground once over the full window size from the corner, with no columns, as
        // the picture to be matched.
        const QImage ground =
            paintAt([&](QPainter& p) { PaintedGround::paint(p, QRectF(QPointF(), size)); });
        int worst = 0;
        // bottom() and right() name the last point inside a QRect, hence the + 1. The band's
        // bottom() is 9, so at scale 2 the rows run from 0 to 19; without it the last points would
        // be missed.
        for (int y = int(band.top() * scale); y < int((band.bottom() + 1) * scale); ++y)
            for (int x = int(band.left() * scale); x < int((band.right() + 1) * scale); ++x) {
                const QColor a = shown.pixelColor(x, y);
                const QColor b = ground.pixelColor(x, y);
                // Keeps the largest difference in a single channel. An average could hide a thin
                // seam one pixel wide.
                worst = std::max({worst, std::abs(a.red() - b.red()),
                                  std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
            }
        // One step out of 255 is left for rounding when the colours are blended.
        EXPECT_LE(worst, 1);
    }
}

} // namespace

namespace {

// Finds the chip of an animal in the row as it is now, or gives null if it has none. The tests ask
// again after a change instead of keeping the pointer, since the row's chips change with the
// choices.
AnimalChip* chipFor(SettingsView& window, const AnimalSource& source) {
    for (AnimalChip* chip : window.sessionColumn()->chipRow()->chips()) {
        if (chip->source() == source)
            return chip;
    }
    return nullptr;
}

TEST_F(SettingsView_, ChipsFollowTheChoicesAndTheBreak) {
    SettingsView& window = open();
    const auto drawn = AnimalSource::builtIn(BuiltinCat::drawn);
    // An ASSERT, as this chip is used without a further check below.
    ASSERT_NE(chipFor(window, drawn), nullptr);
    EXPECT_EQ(chipFor(window, AnimalSource::photo()), nullptr);

    // An imported photo brings its chip, selected.
    QImage photo(64, 48, QImage::Format_ARGB32_Premultiplied);
    photo.fill(QColor(200, 120, 40));
    // Goes through encoded image data, as an import from a file would, so decoding is part of the
    // test.
    model->importAnimalData(TestImages::encode(photo));
    ASSERT_NE(chipFor(window, AnimalSource::photo()), nullptr);
    EXPECT_TRUE(chipFor(window, AnimalSource::photo())->isSelected());
    // The row grows to the new chip: the column has room for it, so nothing is cut.
    QApplication::processEvents();
    AnimalChipRow* row = window.sessionColumn()->chipRow();
    EXPECT_FALSE(row->fadesAtStart());
    EXPECT_FALSE(row->fadesAtEnd());
    AnimalChip* photoChip = chipFor(window, AnimalSource::photo());
    // The visible region leaves out whatever a parent clips off, so it equals the chip's own
    // rectangle only when the whole chip shows.
    EXPECT_TRUE(photoChip->visibleRegion().boundingRect() == photoChip->rect())
        << "the photo chip is cut or out of view";
    EXPECT_EQ(window.sessionColumn()->animalLink()->text(), QStringLiteral("Change Animal Photo…"));

    // A click on another chip chooses that animal.
    QTest::mouseClick(chipFor(window, drawn), Qt::LeftButton);
    EXPECT_EQ(model->animalSource(), drawn);
    EXPECT_TRUE(chipFor(window, drawn)->isSelected());
    EXPECT_FALSE(chipFor(window, AnimalSource::photo())->isSelected());

    // During a break every chip is disabled and the chosen one still shows as chosen.
    model->callCat();
    for (AnimalChip* chip : window.sessionColumn()->chipRow()->chips())
        EXPECT_FALSE(chip->isEnabled());
    EXPECT_TRUE(chipFor(window, drawn)->isSelected());
    // The click lands on a disabled chip, so the animal must stay the drawn one.
    QTest::mouseClick(chipFor(window, AnimalSource::photo()), Qt::LeftButton);
    EXPECT_EQ(model->animalSource(), drawn);
}

// A row of chips cut by its room says so: it fades out at the cut, the wheel scrolls it sideways
// and then it fades at its start too. The more-cats button's symbol is dark on its pale tile.
TEST_F(SettingsView_, ACutChipRowFadesWhereItGoesOnAndScrollsWithTheWheel) {
    // The row stands alone in a plain host, so the test sets its width; in the window the column
    // would give it enough room.
    QWidget host;
    auto* row = new AnimalChipRow(*model, {}, &host);
    host.resize(150, 60);
    row->setGeometry(0, 0, 150, 60);
    host.show();
    QApplication::processEvents();
    // 150 points are meant to be too narrow for the chips; with fewer than three, the cut checked
    // below might not occur.
    ASSERT_GE(row->chips().size(), 3u);
    EXPECT_FALSE(row->fadesAtStart());
    EXPECT_TRUE(row->fadesAtEnd());
    // The chips lie on a strip that moves inside the viewport, so the viewport is two parents up.
    // The wheel event has to go there, where scrolling is handled.
    QWidget* strip = row->chips().front()->parentWidget();
    QWidget* viewport = strip->parentWidget();
    // One notch of an ordinary wheel, turned down: 15 degrees in eighths of a degree make 120. The
    // turn is vertical, while the row has to move sideways.
    QWheelEvent down(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &down);
    EXPECT_TRUE(row->fadesAtStart());

    // In a row with room for every chip, nothing fades.
    row->setGeometry(0, 0, 400, 60);
    host.resize(400, 60);
    QApplication::processEvents();
    EXPECT_FALSE(row->fadesAtStart());
    EXPECT_FALSE(row->fadesAtEnd());

    SymbolButton* more = row->moreCatsButton();
    const QImage drawn = more->grab().toImage();
    // Starts at the lightest grey and sinks to the darkest pixel found. The pale tile alone would
    // stay high, so a value below 110 has to come from the symbol.
    int darkest = 255;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
    EXPECT_LT(darkest, 110) << "the symbol is not dark enough on its tile";
}

} // namespace
