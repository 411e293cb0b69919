/*
 * Runs the settings window through a table of states in one language per test instance and
 * measures its texts in each. For a state, the fixture gets a new model, the language is chosen,
 * the window opens, and the state's function then drives the model and clock. The resulting window
 * is captured, measured by expectWholeTexts and handed to keep. After the table, a further round
 * opens the notes during a complete break and pictures their popover. The checks read the
 * fixture's view, so open() has to come before them.
 */
#include "SettingsWindowFixture.h"
#include "WindowTestSupport.h"
#include "overlay/MotionEnvironment.h"
#include "style/buttons/PaperButton.h"
#include "windows/kit/FittedLabel.h"
#include "windows/kit/PaperSwitch.h"
#include "windows/settings/DurationComboBox.h"
#include "windows/settings/PreferencesColumn.h"
#include "windows/settings/SessionColumn.h"
#include "windows/settings/SettingsNotes.h"

#include <QLayout>
#include <QLineEdit>

#include <algorithm>

namespace {

// The window in every state that the review set shows, in all ten languages: the whole of every
// text shows (no label elided, no switch label cut, no duration cut off), and labels side by side
// keep one size. With DOZEL_REVIEW_DIR set, the pictures are kept for a person to look at.
class SettingsReview : public SettingsWindowFixture,
                       public testing::WithParamInterface<AppLanguage> {
protected:
    // Measures the window that view holds now, so it must be open and in the wanted state. The
    // checks are all EXPECT, so one run reports all the texts that don't fit, and the caller goes
    // on to keep the picture.
    void expectWholeTexts(const QString& where) {
        SCOPED_TRACE(where.toStdString());
        // Nothing is squeezed: both columns hold their content at its least height.
        for (QWidget* column : {static_cast<QWidget*>(view->sessionColumn()),
                                static_cast<QWidget*>(view->preferencesColumn())}) {
            // A layout given less height than its minimum squeezes or overlaps its items, so the
            // column as a whole is compared first and its items after that.
            EXPECT_LE(column->layout()->minimumSize().height(), column->height());
            for (int i = 0; i < column->layout()->count(); ++i) {
                QLayoutItem* item = column->layout()->itemAt(i);
                // Spacers and nested layouts have no widget and are passed over. The index is
                // printed on failure to tell which item was squeezed.
                if (item->widget()) {
                    EXPECT_GE(item->geometry().height(), item->minimumSize().height()) << i;
                }
            }
        }
        for (const FittedLabel* label : view->findChildren<FittedLabel*>()) {
            // Labels hidden in this state take no part in what the person sees, so their fit
            // doesn't count.
            if (label->isVisible()) {
                EXPECT_TRUE(label->showsWholeText()) << label->text().toStdString();
            }
        }
        // The two duration titles show at nearly one size (a step of fitting apart at most),
        // whichever of them needs two lines: neither shrinks far beside the other.
        const PreferencesColumn* preferences = view->preferencesColumn();
        const double focusSize = preferences->focusLengthTitle()->shownFont().pointSizeF();
        const double breakSize = preferences->breakLengthTitle()->shownFont().pointSizeF();
        // Taking the smaller against the larger makes the check work whichever title shrank. With
        // 13 points beside 12, the bound is 11.7 and it passes; 13 beside 11 fails.
        EXPECT_GE(std::min(focusSize, breakSize), 0.9 * std::max(focusSize, breakSize));
        // A switch wraps its label, so the fit is one of height: what the text needs at the
        // present width may not exceed the height the switch was given.
        for (const PaperSwitch* toggle : view->findChildren<PaperSwitch*>())
            EXPECT_LE(toggle->heightForWidth(toggle->width()), toggle->height())
                << toggle->text().toStdString();
        for (const PaperButton* button : view->findChildren<PaperButton*>()) {
            if (button->isVisible()) {
                EXPECT_TRUE(button->showsWholeLabel()) << button->text().toStdString();
            }
        }
        for (const DurationComboBox* box : view->findChildren<DurationComboBox*>()) {
            const QLineEdit* field = box->lineEdit();
            // The field doesn't wrap, so here the fit is one of width: the advance of the text in
            // the field's own font against the room inside its margins.
            EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()),
                      field->contentsRect().width())
                << field->text().toStdString();
        }
    }
};

// The states share one body, and a failure names its state and language through the trace set in
// expectWholeTexts.
TEST_P(SettingsReview, EveryStateShowsItsWholeTexts) {
    struct State {
        const char* name;
        bool demo;
        // Brings a freshly opened window into the state, through the model and clock alone.
        std::function<void(DozelModel&, ManualClock&)> reach;
    };
    // Changes a copy of the settings and hands it back whole, so the other settings keep their
    // values. It has to run before callCat, as a change to the full break applies from the next
    // phase.
    const auto completeBreak = [](DozelModel& m) {
        SessionSettings settings = m.settings();
        settings.completeBreak = true;
        m.setSettings(settings);
    };
    const std::vector<State> states{
        {"idle", false, [](DozelModel&, ManualClock&) {}},
        {"working", false,
         [](DozelModel& m, ManualClock& c) {
             m.start();
             // 564 seconds pass, which leaves 936 of the default 25 minutes. The clock moves
             // first, then the tick lets the model take in the new time.
             c.advance(9 * 60 + 24);
             m.tick();
         }},
        {"paused", false,
         [](DozelModel& m, ManualClock& c) {
             m.start();
             c.advance(17 * 60 + 5);
             m.tick();
             // Pausing after the tick freezes a countdown that has already run for 1025 seconds.
             m.pause();
         }},
        {"resting", false,
         [](DozelModel& m, ManualClock& c) {
             // Calling the cat from idle goes straight to the break, with no focus round before
             // it.
             m.callCat();
             c.advance(61);
             m.tick();
         }},
        {"complete-break", false,
         [completeBreak](DozelModel& m, ManualClock& c) {
             completeBreak(m);
             m.callCat();
             c.advance(30);
             m.tick();
         }},
        {"duration-custom", false,
         [](DozelModel& m, ManualClock&) {
             SessionSettings settings = m.settings();
             // 37 and 8 minutes are set while idle, so the duration fields have to fit lengths
             // that differ from the defaults.
             settings.workSeconds = 37 * 60;
             settings.breakSeconds = 8 * 60;
             settings.autoRestart = true;
             m.setSettings(settings);
         }},
        {"duration-demo", true, [](DozelModel&, ManualClock&) {}},
    };
    const QString tag = toRaw(GetParam());
    // Holds until the end of the test, so it covers the states and the notes picture alike. As a
    // named object it lives on; an unnamed one would end at once.
    const MotionEnvironment::Scope reducedMotion(true);
    for (const State& state : states) {
        // A new model for each state keeps the settings and phase of one row from leaking into the
        // next.
        makeModel(state.demo);
        model->selectLanguage(GetParam());
        open();
        state.reach(*model, *clock);
        const QImage picture = capture();
        expectWholeTexts(QStringLiteral("%1 %2").arg(QLatin1String(state.name), tag));
        // The picture's name carries state and language, so the instances don't write over one
        // another.
        keep(picture, QStringLiteral("settings-%1-%2").arg(QLatin1String(state.name), tag));
    }

    // The notes, as the popover shows them, during a complete break.
    makeModel(false);
    model->selectLanguage(GetParam());
    open();
    completeBreak(*model);
    model->callCat();
    model->setShowingSettingsNotes(true);
    SettingsNotes* notes = view->preferencesColumn()->notes();
    // Stops here if the flag didn't open the notes, as a picture of hidden notes would mislead.
    ASSERT_TRUE(notes->isVisible());
    // The notes sit in a popover with a window of its own, so window() is that popover and not the
    // settings window.
    keep(notes->window()->grab().toImage(), QStringLiteral("settings-notes-%1").arg(tag));
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsReview, testing::ValuesIn(allAppLanguages),
                         [](const testing::TestParamInfo<AppLanguage>& language) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a code such as pt-BR has to become pt_BR.
                             return toRaw(language.param).replace('-', '_').toStdString();
                         });

} // namespace
