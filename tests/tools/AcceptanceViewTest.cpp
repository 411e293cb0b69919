/*
 * Drives a guided acceptance run end to end and checks it from three sides: the run's check
 * statuses, the JSON report on disk, and the buttons and labels of the window. Each test builds a
 * controller with a fixed screen list and mostly a temporary report folder, then puts a view or
 * the controller's own window on it. Input reaches the run through the model, through events made
 * up here or through button clicks, and the event loop is pumped while the cat arrives or leaves.
 * The interface language is global to the process, so tests that change it put the old one back.
 */
#include "tools/acceptance/AcceptanceView.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "style/buttons/PaperButton.h"
#include "tools/acceptance/AcceptanceController.h"
#include "tools/common/EventPump.h"
#include "tools/render/PreviewRenderer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A fixed screen list handed to the controllers as a function, so a run doesn't depend on the
// displays of the machine. One entry is why the report's display count is expected to be 1.
std::vector<DozelScreen> oneScreen() {
    return {DozelScreen{{0, 0, 1440, 900}, {0, 0, 1440, 870}, QStringLiteral("test-1")}};
}

// A file that can't be opened gives an empty object without a failure of its own, so the caller's
// expectations on the fields have to catch it. Malformed JSON is reported here and then also gives
// an empty object.
QJsonObject readReport(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << path.toStdString();
    return document.object();
}

// Keeps the order of the results array, so callers compare position by position. A report without
// a run or results gives an empty list, which differs from any expected list of eight.
std::vector<std::string> statuses(const QJsonObject& report) {
    std::vector<std::string> found;
    for (const QJsonValue& result :
         report[QStringLiteral("run")][QStringLiteral("results")].toArray())
        found.push_back(result[QStringLiteral("status")].toString().toStdString());
    return found;
}

// Finds the first button by its shown text, hidden ones included, so the text must be in the
// language set at that moment. A miss is recorded as a failure and returns null; callers that go
// on to use the pointer assert it first or count on the button being there.
QAbstractButton* button(QWidget& view, const QString& text) {
    for (QAbstractButton* candidate : view.findChildren<QAbstractButton*>())
        if (candidate->text() == text)
            return candidate;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// A click the application makes up itself, delivered as the widget would get it.
void postedClick(QWidget* widget) {
    // A failed assertion leaves only this helper; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(widget);
    const QPointF centre = QRectF(widget->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The event carries both the button that changed and the buttons still held: the left one
        // on the press, none on the release.
        QMouseEvent event(type, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        // Delivery is direct and finished on return, so an event on the stack is enough. It
        // doesn't pass through the window system, and Qt doesn't mark it as spontaneous.
        QCoreApplication::sendEvent(widget, &event);
    }
}

void postedKeys(QWidget* widget, const QString& text) {
    ASSERT_TRUE(widget);
    for (QChar letter : text) {
        // Every letter is sent with the same key code, because a line edit inserts the event's
        // text and not its key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(letter));
        QCoreApplication::sendEvent(widget, &press);
    }
}

// Renders land in DOZEL_REVIEW_RENDERS when it is set, for a person to look at; they are made
// as the review renderer makes them.
void keepRender(AcceptanceView& view, const QString& name) {
    // An unset and an empty variable look alike here, and both skip the render, so an ordinary run
    // writes no pictures.
    const QByteArray folder = qgetenv("DOZEL_REVIEW_RENDERS");
    if (folder.isEmpty())
        return;
    // The height asked for is the card's full height at its fixed width, so the picture holds the
    // whole card.
    const auto written = PreviewRenderer::capture(
        view, {AcceptanceView::width, view.heightForWidth(AcceptanceView::width)},
        QDir(QString::fromLocal8Bit(folder)).filePath(name));
    EXPECT_TRUE(written.has_value()) << name.toStdString();
}

TEST(AcceptanceController, CreatingItWritesNothingAndTheViewStartsReady) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("report"));
    AcceptanceController controller(folder, oneScreen);
    AcceptanceView view(controller);
    // Checked after both controller and view exist: neither may create the report folder on
    // construction.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(view.sizeHint().width(), 410);
    EXPECT_GE(view.sizeHint().height(), 660);
    keepRender(view, QStringLiteral("acceptance-start.png"));

    // These buttons record what a person heard, and each depends on an earlier check, so none can
    // be pressed before a run.
    for (const char* name : {"Heard the purr", "Didn't hear it", "Mute, then pet again",
                             "Confirm silence", "Still heard something"}) {
        SCOPED_TRACE(name);
        QAbstractButton* confirmation = button(view, QString::fromUtf8(name));
        ASSERT_TRUE(confirmation);
        EXPECT_FALSE(confirmation->isEnabled());
    }
    EXPECT_EQ(button(view, QStringLiteral("Mute, then pet again"))->toolTip(),
              QStringLiteral("Waiting for Petting triggers the purr feedback to pass"));
    EXPECT_TRUE(button(view, QStringLiteral("Start Acceptance"))->isEnabled());
    EXPECT_TRUE(button(view, QStringLiteral("Save Report"))->isEnabled());
    EXPECT_FALSE(button(view, QStringLiteral("Stop"))->isVisible());

    // Saving works before any start and gives a full report: all eight checks pending, and no
    // start time.
    controller.exportReport();
    const QJsonObject report = readReport(controller.reportPath());
    EXPECT_EQ(report[QStringLiteral("mode")].toString(), QStringLiteral("guided-user-input"));
    // The default of true makes a missing key fail as well: the field must be present and false.
    EXPECT_FALSE(report[QStringLiteral("completeInScope")].toBool(true));
    EXPECT_EQ(report[QStringLiteral("displayCount")].toInt(), 1);
    EXPECT_FALSE(report[QStringLiteral("run")].toObject().contains(QStringLiteral("startedAt")));
    EXPECT_EQ(statuses(report), std::vector<std::string>(8, "pending"));
    EXPECT_EQ(report[QStringLiteral("limitations")].toArray().size(), 4);
}

// A whole break driven from inside the application: clicks and key presses the application
// makes up itself are no evidence of the desktop's routing, so those checks stay pending; the
// break's end still counts.
TEST(AcceptanceController, SyntheticInputIsNoEvidenceWhileTheModelsOwnFeedbackIs) {
    QTemporaryDir root;
    AcceptanceController controller(root.path(), oneScreen);
    AcceptanceView view(controller);
    controller.start();
    // Starting already writes a report, since nothing here has asked for a save.
    EXPECT_TRUE(readReport(controller.reportPath())[QStringLiteral("run")].toObject().contains(
        QStringLiteral("startedAt")));
    EXPECT_FALSE(button(view, QStringLiteral("Restart"))->isEnabled());
    // Waits for up to 60 rounds of 0.1 s, about 6 s, pumping events so the application's timers
    // can run. The assertion after the loop tells an arrival from a timeout.
    for (int i = 0; i < 60 && !controller.run().catAppeared(); ++i)
        EventPump::pump(0.1);
    ASSERT_TRUE(controller.run().catAppeared());

    QWidget* probe = controller.probeWindow();
    ASSERT_TRUE(probe);
    auto* field = probe->findChild<QLineEdit*>(QStringLiteral("probeField"));
    ASSERT_TRUE(field);
    postedKeys(field, QStringLiteral("posted"));
    EXPECT_EQ(field->text(), QStringLiteral("posted")); // it arrived, and counts for nothing
    postedClick(probe->findChild<QPushButton*>(QStringLiteral("clickThroughProbe")));
    postedClick(probe->findChild<QPushButton*>(QStringLiteral("coveredProbe")));
    // Called on the model directly, without strokes. The next expectation shows that this doesn't
    // open the purr confirmation.
    controller.model().wiggle();

    EXPECT_FALSE(button(view, QStringLiteral("Heard the purr"))->isEnabled());
    // Dismissing doesn't end the run at once; it stays active until the cat has left, which gets
    // about 10 s here.
    controller.model().dismiss();
    for (int i = 0; i < 100 && controller.active(); ++i)
        EventPump::pump(0.1);
    EXPECT_FALSE(controller.active());
    keepRender(view, QStringLiteral("acceptance-after-run.png"));

    // Of the eight results only the last, the break's end, has passed; the typed text, the two
    // clicks and the wiggle moved none of the others.
    const QJsonObject report = readReport(controller.reportPath());
    EXPECT_EQ(statuses(report),
              (std::vector<std::string>{"pending", "pending", "pending", "pending", "pending",
                                        "pending", "pending", "passed"}));
    // Searches the raw bytes, so what was typed into the probe field may not turn up anywhere in
    // the report, neither as a key nor as a value.
    EXPECT_FALSE(QFile(controller.reportPath()).readAll().contains("posted"));
    EXPECT_EQ(controller.message(),
              QStringLiteral("The cat has left. The report is saved; untested checks don't pass "
                             "on their own."));
    EXPECT_EQ(button(view, QStringLiteral("Restart"))->isEnabled(), true);
}

TEST(AcceptanceController, AFailedWriteIsShownAndTheNextGoodOneClearsIt) {
    QTemporaryDir root;
    bool failing = true;
    // The third argument replaces the report writer. It holds the flag by reference, so flipping
    // the local variable below changes the outcome of the next save on the same controller.
    AcceptanceController controller(
        root.path(), oneScreen,
        [&failing](const QByteArray&, const QString& path) -> std::expected<void, DozelError> {
            if (failing)
                return std::unexpected(
                    DozelError{QStringLiteral("Test"), 1, QStringLiteral("disk full at ") + path});
            return {};
        });
    AcceptanceView view(controller);
    controller.exportReport();
    // Must be an assertion, because the lines after it dereference the optional.
    ASSERT_TRUE(controller.saveError());
    EXPECT_TRUE(
        controller.saveError()->startsWith(QStringLiteral("Report save failed: disk full")));
    EXPECT_EQ(controller.message(), *controller.saveError());
    keepRender(view, QStringLiteral("acceptance-save-failed.png"));
    failing = false;
    controller.exportReport();
    EXPECT_FALSE(controller.saveError());
}

// A report folder that can't be made keeps nothing from opening: the control window shows the
// save failure, where the Save Report it advises is.
TEST(AcceptanceController, AFolderThatCantBeMadeIsShownInTheWindow) {
    // /dev/null is a device and not a directory, so a folder below it can't be made, whatever
    // rights the test runs with. The expected message includes the system's own wording for that
    // error.
    AcceptanceController controller(QStringLiteral("/dev/null/report"), oneScreen);
    controller.launch();
    QWidget* window = controller.controlWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(controller.saveError());
    EXPECT_EQ(*controller.saveError(),
              QStringLiteral("Report save failed: Couldn't create the folder /dev/null: Not a "
                             "directory. You can retry Save Report."));
    EXPECT_EQ(controller.message(), *controller.saveError());
    bool shown = false;
    // Only a visible label with exactly the whole message counts; the text being held by the
    // controller isn't enough.
    for (const QLabel* label : window->findChildren<QLabel*>())
        shown = shown || (label->isVisible() && label->text() == *controller.saveError());
    EXPECT_TRUE(shown) << "the failure is not in the window";
    EXPECT_TRUE(button(*window, QStringLiteral("Save Report"))->isEnabled());
}

// Strokes the cat as the pointer timer would: three samples 30 ms apart, 15 points each, on the
// real clock the run's model reads.
void strokeOnce(AcceptanceController& controller) {
    // The samples go from 100 to 130, 30 points of travel in all. The sleep after the last one
    // keeps the same 30 ms before the next stroke, so a stroke takes at least 90 ms, and no events
    // are pumped meanwhile.
    for (double x : {100.0, 115.0, 130.0}) {
        controller.model().samplePointer(x, 100, true);
        QThread::msleep(30);
    }
}

// Which buttons of the window can be pressed, along one run.
TEST(AcceptanceView, ButtonsFollowTheRunsState) {
    QTemporaryDir root;
    AcceptanceController controller(root.path(), oneScreen);
    // With a factory that gives no player the run makes no sound, yet the petting checks still
    // pass, as the rows below expect.
    controller.model().setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
    AcceptanceView view(controller);
    const auto press = [&](const char* name) {
        // The button is looked up when the step runs, not when the table is built. A click on a
        // disabled button does nothing, so a step only works if the row before it left that button
        // enabled.
        return [&view, name] { button(view, QString::fromUtf8(name))->click(); };
    };
    const auto waitForTheCat = [&] {
        controller.start();
        for (int i = 0; i < 100 && !controller.run().catAppeared(); ++i)
            EventPump::pump(0.1);
        ASSERT_TRUE(controller.run().catAppeared());
    };
    // Purrs are spaced: strokes too soon after the last purr keep their travel, and a later
    // one purrs. Strokes go on until the check the purr decides has passed.
    const auto purrFor = [&](AcceptanceCheck check) {
        // The check is captured by value because the parameter is gone by the time the step runs.
        // After 100 strokes it gives up quietly, and the row's own expectations then show the
        // failure.
        return [&controller, check] {
            for (int i = 0; i < 100 && controller.run().status(check) != AcceptanceStatus::passed;
                 ++i)
                strokeOnce(controller);
        };
    };
    // One state of the run: the step that leads there from the row before, the label the start
    // button then carries, and what can be pressed. The stop field means shown or hidden, while
    // the others mean enabled or disabled. The two pairs are each expected to switch together.
    struct Row {
        const char* state;
        std::function<void()> step;
        const char* start;
        bool startEnabled, stop, purrPair, mute, silencePair;
    };
    // The rows are one continuous run, so their order matters. Muting, for example, opens once the
    // purr is first confirmed, stays open through the denial, and closes when pressed; the silence
    // pair opens only after petting has passed again while muted.
    const std::vector<Row> table{
        {"before the first run", [] {}, "Start Acceptance", true, false, false, false, false},
        {"active, petting not passed", waitForTheCat, "Restart", false, true, false, false, false},
        {"active, petting passed, audible purr pending", purrFor(AcceptanceCheck::petting),
         "Restart", false, true, true, false, false},
        {"active, audible purr decided", press("Heard the purr"), "Restart", false, true, true,
         true, false},
        // A denial after the confirmation fails the check for good; the pair stays pressable.
        {"active, audible purr failed", press("Didn't hear it"), "Restart", false, true, true, true,
         false},
        {"active, audible purr confirmed after a denial", press("Heard the purr"), "Restart", false,
         true, true, true, false},
        {"active, muted, muted petting not passed", press("Mute, then pet again"), "Restart", false,
         true, false, false, false},
        {"active, muted, muted petting passed", purrFor(AcceptanceCheck::mutedPetting), "Restart",
         false, true, false, false, true},
        {"run ended", [&] { controller.stop(); }, "Restart", true, false, false, false, false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.state);
        // No events are pumped between the step and the expectations, so the view must already
        // have followed the change when the step returns.
        row.step();
        QAbstractButton* start = button(view, QString::fromUtf8(row.start));
        ASSERT_TRUE(start);
        EXPECT_EQ(start->isEnabled(), row.startEnabled);
        // The view is never shown by this test, and a child of an unshown window is not visible in
        // any case. Asking for the hidden flag still tells whether the view itself took the button
        // away.
        EXPECT_EQ(!button(view, QStringLiteral("Stop"))->isHidden(), row.stop);
        for (const char* name : {"Heard the purr", "Didn't hear it"})
            EXPECT_EQ(button(view, QString::fromUtf8(name))->isEnabled(), row.purrPair) << name;
        EXPECT_EQ(button(view, QStringLiteral("Mute, then pet again"))->isEnabled(), row.mute);
        for (const char* name : {"Confirm silence", "Still heard something"})
            EXPECT_EQ(button(view, QString::fromUtf8(name))->isEnabled(), row.silencePair) << name;
        EXPECT_TRUE(button(view, QStringLiteral("Save Report"))->isEnabled());
    }
    // The presses were heard, not heard, heard: the denial in the middle decides, and the later
    // confirmation doesn't undo it. A check that passed also keeps its result after the stop.
    EXPECT_EQ(controller.run().status(AcceptanceCheck::audiblePurr), AcceptanceStatus::failed);
    EXPECT_EQ(controller.run().status(AcceptanceCheck::mutedPetting), AcceptanceStatus::passed);
    EXPECT_EQ(
        controller.message(),
        QStringLiteral("This round stopped. Unfinished checks stay Untested. You can restart."));
}

// Every text of the window is whole, at the start and after a run that left every kind of
// result, in the long languages and the CJK ones: no label is cut below its last line and no
// button's label is cut short.
class AcceptanceViewLanguages : public testing::TestWithParam<AppLanguage> {
protected:
    // Runs before the test body, so every view built there gets its texts in the language under
    // test. The previous language is kept for the teardown, as other tests find buttons by their
    // English labels.
    void SetUp() override {
        before = L10n::language();
        L10n::setLanguage(GetParam());
    }
    void TearDown() override { L10n::setLanguage(before); }

    // Lays the card out at its natural height as a shown window, but without putting it on the
    // screen. The attribute has to be set before showing, and the layout must be activated and
    // events pumped before any geometry is read.
    static void expectWholeTexts(AcceptanceView& view) {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(AcceptanceView::width, view.heightForWidth(AcceptanceView::width));
        view.show();
        view.layout()->activate();
        EventPump::pump(0.05);
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (label->isHidden())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            // Compares the height the text needs at the label's actual width with the height the
            // label got; needing more would mean cut lines.
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
            // Keeps the label's right edge out of the last 34 points of the card's width.
            EXPECT_LE(label->geometry().right(), AcceptanceView::width - 34);
        }
        for (const PaperButton* button : view.findChildren<PaperButton*>()) {
            if (!button->isHidden()) {
                EXPECT_TRUE(button->showsWholeLabel()) << button->text().toStdString();
            }
        }
        // Leaves the view hidden, so the caller can render it or use it further.
        view.hide();
    }

    AppLanguage before = AppLanguage::english;
};

TEST_P(AcceptanceViewLanguages, EveryTextIsWholeAtTheStartAndAfterARun) {
    const QString language = toRaw(GetParam());
    QTemporaryDir root;
    AcceptanceController controller(root.path(), oneScreen);
    controller.model().setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
    {
        // The block ends the first view before the second is made; the controller outlives both.
        // The second is created before the start, so it has to follow the whole run.
        AcceptanceView view(controller);
        expectWholeTexts(view);
        keepRender(view, QStringLiteral("acceptance-start-%1.png").arg(language));
    }

    AcceptanceView view(controller);
    controller.start();
    // The probe window's texts fit their controls, which keep the card's geometry.
    QWidget* probe = controller.probeWindow();
    ASSERT_TRUE(probe);
    for (QWidget* control : probe->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(control);
        const auto* button = qobject_cast<QPushButton*>(control);
        if (!label && !button)
            continue;
        const QString text = label ? label->text() : button->text();
        SCOPED_TRACE(text.toStdString());
        // A button's text must also keep clear of its edge by 4 points at each side and 2 above
        // and below: a button of 100 by 30 leaves 92 by 26.
        const QRect room = button ? control->rect().adjusted(4, 2, -4, -2) : control->rect();
        // No word wrap is asked for, so a long text is measured on one line and sticks out of the
        // room if it doesn't fit. The false lets it touch the edges.
        EXPECT_TRUE(
            room.contains(control->fontMetrics().boundingRect(room, Qt::AlignCenter, text), false));
    }
    if (const QByteArray folder = qgetenv("DOZEL_REVIEW_RENDERS"); !folder.isEmpty())
        probe->grab().save(QDir(QString::fromLocal8Bit(folder))
                               .filePath(QStringLiteral("acceptance-probe-%1.png").arg(language)));
    for (int i = 0; i < 100 && !controller.run().catAppeared(); ++i)
        EventPump::pump(0.1);
    ASSERT_TRUE(controller.run().catAppeared());
    // One stroke is enough, since no earlier purr in this run holds it back. Together with the
    // denial and the stop it leaves passed, failed and unfinished checks side by side for the text
    // check.
    strokeOnce(controller);
    // Recorded on the controller and not by a click, so no translated button label is needed here.
    controller.recordListening(AcceptanceCheck::audiblePurr, false);
    controller.stop();
    ASSERT_EQ(controller.run().status(AcceptanceCheck::petting), AcceptanceStatus::passed);
    ASSERT_EQ(controller.run().status(AcceptanceCheck::audiblePurr), AcceptanceStatus::failed);
    expectWholeTexts(view);
    keepRender(view, QStringLiteral("acceptance-after-run-%1.png").arg(language));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AcceptanceViewLanguages,
    testing::Values(AppLanguage::english, AppLanguage::german, AppLanguage::french,
                    AppLanguage::spanish, AppLanguage::brazilianPortuguese, AppLanguage::russian,
                    AppLanguage::japanese, AppLanguage::simplifiedChinese),
    [](const testing::TestParamInfo<AppLanguage>& param) {
        // Test names may hold only letters, digits and underscores, so a hyphen in a language code
        // has to be replaced.
        return toRaw(param.param).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

} // namespace

// On a screen too short for the whole card (the German card is close to 1000 high), the
// window fits the screen below its top and the middle of the card scrolls; the keyboard still
// reaches every control, each brought into view as it takes the focus, and Start and Save stay
// in view all the time.
TEST(AcceptanceView, FitsAShortScreenAndKeepsEveryControlWithinReach) {
    const AppLanguage before = L10n::language();
    // Set before the view is built, because the buttons below are found by their German labels.
    L10n::setLanguage(AppLanguage::german);
    QTemporaryDir root;
    AcceptanceController controller(root.path(), oneScreen);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window owns the view and is declared after the controller, so it is destroyed first and
    // the view never outlives the controller it refers to.
    auto* view = new AcceptanceView(controller, &window);
    layout->addWidget(view);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setFixedWidth(AcceptanceView::width);
    // Taken before the window is made short, to compare with the value once the middle scrolls.
    // More than 900 against a window of 520 guarantees that the card can't fit.
    const int natural = view->heightForWidth(AcceptanceView::width);
    EXPECT_GT(natural, 900);
    window.resize(AcceptanceView::width, 520);
    window.show();
    window.layout()->activate();
    EventPump::pump(0.05);
    EXPECT_TRUE(view->middleScrolls());
    // The whole card is still what a tall screen shows, and the picture the review takes.
    EXPECT_EQ(view->heightForWidth(AcceptanceView::width), natural);

    // Lying inside the window's rectangle isn't enough: a control scrolled out of the middle part
    // can still map to a place within the window while being clipped away. The visible region is
    // then empty.
    const auto inView = [&](QWidget* widget) {
        const QRect shown(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        return window.rect().contains(shown) && !widget->visibleRegion().isEmpty();
    };
    QAbstractButton* start = button(*view, QStringLiteral("Abnahme starten"));
    QAbstractButton* save = button(*view, QStringLiteral("Bericht speichern"));
    ASSERT_TRUE(start && save);
    // Tab through the whole window: every button takes the focus in turn and is then in view.
    std::vector<QWidget*> reached;
    start->setFocus(Qt::TabFocusReason);
    // Twenty steps bound the walk. The focus may come round again, so a widget is noted only the
    // first time it is met.
    for (int i = 0; i < 20; ++i) {
        // The window's own focus (an off-screen window is never the active one).
        QWidget* focused = window.focusWidget();
        ASSERT_TRUE(focused);
        if (std::find(reached.begin(), reached.end(), focused) == reached.end())
            reached.push_back(focused);
        // Other widgets may take the focus on the way; they are noted, but only buttons must be in
        // view.
        if (qobject_cast<QAbstractButton*>(focused)) {
            SCOPED_TRACE(qobject_cast<QAbstractButton*>(focused)->text().toStdString());
            EXPECT_TRUE(inView(focused));
        }
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Sent straight to the focused widget, whose default handling of Tab moves the focus on
        // for the next round.
        QCoreApplication::sendEvent(focused, &tab);
        EXPECT_TRUE(inView(start));
        EXPECT_TRUE(inView(save));
    }
    for (QAbstractButton* candidate : view->findChildren<QAbstractButton*>()) {
        // Disabled buttons can't take the focus, so the confirmations still waiting for a run
        // aren't expected among those reached.
        if (candidate->isVisible() && candidate->isEnabled()) {
            EXPECT_NE(std::find(reached.begin(), reached.end(), candidate), reached.end())
                << candidate->text().toStdString();
        }
    }
    L10n::setLanguage(before);
}
