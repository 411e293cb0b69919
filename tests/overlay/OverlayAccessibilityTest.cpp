// What assistive technology finds in the two overlays, read through Qt's accessibility
// interfaces as a screen reader's bridge reads them: every part as an element of its own with
// its role, texts and place, the badge and countdown following the remaining time, the press
// actions doing what a click does, and the compact tab's hover and focus looks, which repaint
// only the tab.

#include "OverlayTestSupport.h"
#include "localization/L10n.h"
#include "overlay/OverlayView.h"
#include "overlay/ScreenOverlayView.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>

#include <gtest/gtest.h>

namespace {

using namespace ModelTest;

// Drives a break with a hand-moved clock and reads both overlays as assistive technology would:
// ask Qt for the host's interface, walk its children by index, compare roles, texts and screen
// rectangles, then trigger actions by name. The child order is part of what is checked, since the
// tests address the animal, countdown and button by position. Expected texts come from one table
// per overlay with a row for each tested language. The later card tests add synthetic mouse events
// and a paint recorder, to tie the hover and focus states to what is repainted. The display here
// is a fixed 1920 by 1080 layout, so places do not depend on the real screen.
const ScreenOverlayLayout display(QRectF(0, 0, 1920, 1080));

// Brings a harness to a resting break 3 seconds after its overlay was presented. The drawn cat is
// chosen first, and completeBreak goes into the settings before callCat() starts the session.
void startBreak(Harness& h, bool completeBreak = false) {
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    SessionSettings settings = h.model->settings();
    settings.completeBreak = completeBreak;
    h.model->setSettings(settings);
    h.model->callCat();
    // The presentation is stamped before the clock moves on, so the countdown has run for 3
    // seconds when the tests read it: 5:00 less 0:03 gives the 04:57 they expect.
    h.model->setOverlayPresentedAt(h.clock->now());
    h.clock->advance(3);
    h.model->tick();
    h.model->setScreenPresentationSnapshot(ScreenPresentationSnapshot{h.clock->now(), false});
}

// Runs the body in a language and restores the one before.
struct LanguageScope {
    // The body runs after the member initialisers, so before already holds the old language when
    // the new one is set.
    explicit LanguageScope(AppLanguage language) { L10n::setLanguage(language); }
    ~LanguageScope() { L10n::setLanguage(before); }
    // Must stay an initialiser of the member: read any later, it would pick up the language the
    // constructor has just set and the destructor would restore nothing.
    AppLanguage before = L10n::language();
};

// Qt owns and caches the interface, so callers do not delete it. The check does not stop the test,
// and a null is still handed back to the caller.
QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr);
    return found;
}

// Asks the element anew at each call, so a test can hold one element and see its text change after
// a tick.
QString name(QAccessibleInterface* element) {
    return element->text(QAccessible::Name);
}
QString description(QAccessibleInterface* element) {
    return element->text(QAccessible::Description);
}
QString help(QAccessibleInterface* element) {
    return element->text(QAccessible::Help);
}
// An element without an action interface counts as one with no actions, so callers can compare
// lists without a null check.
QStringList actions(QAccessibleInterface* element) {
    QAccessibleActionInterface* action = element->actionInterface();
    return action ? action->actionNames() : QStringList();
}
// Does not check that the action is offered, which lets tests send a press to a disabled part and
// prove that nothing happens. A failed assertion here leaves this helper, not the calling test.
void doAction(QAccessibleInterface* element, const QString& name) {
    ASSERT_NE(element->actionInterface(), nullptr);
    element->actionInterface()->doAction(name);
}

// A rectangle of a widget in screen coordinates, as accessible elements give theirs.
QRect onScreen(const QWidget& widget, const QRectF& local) {
    // Rounds outwards to whole pixels: a span from 10.4 to 20.2 becomes 10 to 21. The elements
    // must round the same way for the rectangles to be equal.
    const QRect rect = local.toAlignedRect();
    return QRect(widget.mapToGlobal(rect.topLeft()), rect.size());
}

// Lists the children's roles in order as number strings, so that one comparison covers count,
// order and kind and a failure prints both lists.
QStringList roles(QAccessibleInterface* host) {
    QStringList found;
    for (int i = 0; i < host->childCount(); ++i)
        found << QString::number(int(host->child(i)->role()));
    return found;
}

// Builds the expected list in the same number form as roles(), since the two are compared
// directly.
QStringList rolesOf(std::initializer_list<QAccessible::Role> list) {
    QStringList found;
    for (QAccessible::Role role : list)
        found << QString::number(int(role));
    return found;
}

// --- The screen overlay ------------------------------------------------------------------------

struct ScreenTexts {
    AppLanguage language;
    // The texts are UTF-8 literals; QString decodes them as such when compared, so umlauts match.
    const char* animal;
    const char* animalHint;
    const char* countdownFormat; // %1 the remaining time
    const char* endBreak;
    // Expected twice, as the element's description and as its help.
    const char* endBreakHelp;
    // The plate's name and help when the break is a complete one and cannot be ended from it.
    const char* onABreak;
    const char* onABreakHelp;
    const char* leaving;
    const char* leavingHelp;
};

// Rows are filled by position, so the texts must follow the order of the struct's members. A
// further language needs just another row.
const ScreenTexts screenTexts[] = {
    {AppLanguage::english, "Break cat", "Click to stretch; sweep the mouse to pet and purr",
     "%1 left in break", "End break", "The cat leaves and ends this break", "On a break",
     "Full break; stop or quit from the tray icon", "Leaving", "The cat is leaving, hold on"},
    {AppLanguage::german, "Pausenkatze",
     "Klicken zum Strecken; mit der Maus streicheln, dann schnurrt sie", "Noch %1 Pause",
     "Pause beenden", "Die Katze geht und beendet diese Pause", "In der Pause",
     "Volle Pause; über das Symbol im Infobereich stoppen oder beenden", "Verabschiedet sich",
     "Die Katze verabschiedet sich, einen Moment"},
};

// Follows one overlay from resting to leaving in each language, then looks at the plate of a
// complete break, which needs a harness of its own because the kind of break is set before it
// starts.
TEST(ScreenOverlayAccessibility, TheAnimalTheCountdownAndTheDismissalAreElementsOfTheirOwn) {
    for (const ScreenTexts& row : screenTexts) {
        SCOPED_TRACE(toRaw(row.language).toStdString());
        // Declared before the harness and the views, so it is destroyed after them and the
        // language holds for as long as they live.
        const LanguageScope language(row.language);
        Harness h;
        startBreak(h);
        ScreenOverlayView view(h.model.get(), display);
        view.show();
        QAccessibleInterface* host = accessible(&view);
        // Stops the test on a wrong count, because the child(i) calls below would otherwise return
        // null and be dereferenced.
        ASSERT_EQ(host->childCount(), 3);
        EXPECT_EQ(roles(host),
                  rolesOf({QAccessible::Button, QAccessible::StaticText, QAccessible::Button}));

        QAccessibleInterface* animal = host->child(0);
        EXPECT_EQ(name(animal), row.animal);
        EXPECT_EQ(description(animal), row.animalHint);
        EXPECT_TRUE(actions(animal).contains(QAccessibleActionInterface::pressAction()));
        // Parent and index must agree with child(0), so that a reader can walk the tree both ways.
        EXPECT_EQ(animal->parent(), host);
        EXPECT_EQ(host->indexOfChild(animal), 0);
        EXPECT_EQ(animal->rect(), onScreen(view, view.frame().animalCanvas()));

        QAccessibleInterface* countdown = host->child(1);
        EXPECT_EQ(name(countdown), QString::fromUtf8(row.countdownFormat).arg("04:57"));
        EXPECT_TRUE(actions(countdown).isEmpty());
        EXPECT_EQ(countdown->rect(), onScreen(view, display.countdown));

        QAccessibleInterface* dismissal = host->child(2);
        EXPECT_EQ(name(dismissal), row.endBreak);
        EXPECT_EQ(description(dismissal), row.endBreakHelp) << "the tooltip speaks";
        EXPECT_EQ(help(dismissal), row.endBreakHelp);
        EXPECT_FALSE(dismissal->state().disabled);
        // The plate lies over the animal's layer, and assistive technology finds it there too.
        const QPoint plate = view.mapToGlobal(display.dismiss.center().toPoint());
        // childAt() takes screen coordinates, hence the mapped centre. The animal's canvas may lie
        // under the same point, and the plate has to win.
        EXPECT_EQ(host->childAt(plate.x(), plate.y()), dismissal);

        // Sent back, the plate is no button any more: a plain element takes its place.
        doAction(dismissal, QAccessibleActionInterface::pressAction());
        EXPECT_EQ(h.model->machine().phase(), SessionPhase::leaving);
        // The count stays at three: the plate changes its role in place, so the indices of the
        // other elements do not shift.
        ASSERT_EQ(host->childCount(), 3);
        // Fetched again instead of reusing dismissal, which stood for the button that is now gone.
        QAccessibleInterface* plateElement = host->child(2);
        EXPECT_EQ(plateElement->role(), QAccessible::StaticText);
        EXPECT_EQ(name(plateElement), row.leaving);
        EXPECT_EQ(description(plateElement), row.leavingHelp);
        EXPECT_TRUE(actions(plateElement).isEmpty());
        // While leaving the card shows "…" but still speaks the model's countdown (now that of
        // the departure).
        EXPECT_EQ(view.frame().countdownText, QStringLiteral("…"));
        // Compares with the model's own countdown, because the number now counts the departure and
        // is no longer derived from the break's 04:57.
        EXPECT_EQ(name(host->child(1)),
                  QString::fromUtf8(row.countdownFormat).arg(h.model->countdown()));

        Harness complete;
        startBreak(complete, true);
        ScreenOverlayView completeView(complete.model.get(), display);
        // This view is never shown: its elements must be complete from construction.
        QAccessibleInterface* completeHost = accessible(&completeView);
        ASSERT_EQ(completeHost->childCount(), 3);
        QAccessibleInterface* onABreak = completeHost->child(2);
        EXPECT_EQ(onABreak->role(), QAccessible::StaticText);
        EXPECT_EQ(name(onABreak), row.onABreak);
        EXPECT_EQ(description(onABreak), row.onABreakHelp);
        EXPECT_TRUE(actions(onABreak).isEmpty());
    }
}

// Holds the countdown element across a tick, so the new time must come through the same interface
// and not from a rebuilt one.
TEST(ScreenOverlayAccessibility, TheCountdownFollowsTheTimeAndPressingTheAnimalWigglesIt) {
    Harness h;
    startBreak(h);
    ScreenOverlayView view(h.model.get(), display);
    QAccessibleInterface* countdown = accessible(&view)->child(1);
    EXPECT_EQ(name(countdown), "04:57 left in break");
    h.clock->advance(62);
    h.model->tick();
    // 04:57 is 297 seconds; 297 − 62 = 235, which reads 03:55.
    EXPECT_EQ(name(countdown), "03:55 left in break");

    QAccessibleInterface* animal = accessible(&view)->child(0);
    doAction(animal, QAccessibleActionInterface::pressAction());
    // The wiggle stamp is what a click on the animal leaves in the model, so the press has to set
    // it too.
    EXPECT_TRUE(h.model->wiggleStarted());

    // In a complete break nothing on the plate can end it.
    Harness complete;
    startBreak(complete, true);
    ScreenOverlayView completeView(complete.model.get(), display);
    QAccessibleInterface* plate = accessible(&completeView)->child(2);
    // Sends the press by name although the plate offers no action; the phase must stay at resting.
    doAction(plate, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(complete.model->machine().phase(), SessionPhase::resting);
}

// --- The compact card --------------------------------------------------------------------------

struct CardTexts {
    AppLanguage language;
    const char* animal;
    // The animal's description here; unlike the screen overlay's button, the card has a separate,
    // shorter help text.
    const char* animalHint;
    const char* animalHelp;
    const char* title;
    const char* subtitle;
    const char* badgeFormat;
    const char* sendBack;
    const char* sendBackHelp;
    // Takes the place of title once the cat has been sent back.
    const char* leavingTitle;
    // Name of the tab after the press, when it is disabled.
    const char* onABreak;
};

// Filled by position in the order of CardTexts, the last two entries being the texts expected
// after the press.
const CardTexts cardTexts[] = {
    {AppLanguage::english, "Sleeping cat", "Click to stretch the cat, or sweep the mouse to pet",
     "Click to stretch; sweep the mouse to pet", "Resting with you",
     "Pet to purr, click to stretch", "%1 left in break", "Send it back", "End this break",
     "See you soon", "On a break"},
    {AppLanguage::german, "Schlafende Katze",
     "Klicken, damit sich die Katze streckt, oder mit der Maus hin und her streicheln",
     "Klicken zum Strecken; mit der Maus hin und her streicheln", "Macht mit dir Pause",
     "Streicheln zum Schnurren, Klicken zum Strecken", "Noch %1 Pause", "Zurückschicken",
     "Diese Pause beenden", "Bis gleich", "In der Pause"},
};

// Reads the five parts at rest, presses the tab and reads the same elements again. In contrast to
// the screen overlay's plate, the tab stays a button and is merely disabled.
TEST(CompactCardAccessibility, EveryPartIsAnElementAndSendingBackIsAnAction) {
    for (const CardTexts& row : cardTexts) {
        SCOPED_TRACE(toRaw(row.language).toStdString());
        const LanguageScope language(row.language);
        Harness h;
        startBreak(h);
        OverlayView card(h.model.get(), false);
        card.resize(320, 210); // half size: the elements lie where the card draws them
        card.show();
        QAccessibleInterface* host = accessible(&card);
        ASSERT_EQ(host->childCount(), 5);
        EXPECT_EQ(roles(host),
                  rolesOf({QAccessible::Button, QAccessible::StaticText, QAccessible::StaticText,
                           QAccessible::StaticText, QAccessible::Button}));

        QAccessibleInterface* animal = host->child(0);
        EXPECT_EQ(name(animal), row.animal);
        EXPECT_EQ(description(animal), row.animalHint);
        EXPECT_EQ(help(animal), row.animalHelp);
        // Half of the rectangle (20, 30, 600, 330) on the full 640 by 420 card.
        EXPECT_EQ(animal->rect(), onScreen(card, QRectF(10, 15, 300, 165)));
        EXPECT_EQ(name(host->child(1)), row.title);
        EXPECT_EQ(name(host->child(2)), row.subtitle);
        // The subtitle must lie wholly below the title, so their places follow the reading order.
        EXPECT_LT(host->child(1)->rect().bottom(), host->child(2)->rect().top());

        QAccessibleInterface* badge = host->child(3);
        EXPECT_EQ(name(badge), QString::fromUtf8(row.badgeFormat).arg("04:57"));
        EXPECT_TRUE(actions(badge).isEmpty());

        QAccessibleInterface* sendBack = host->child(4);
        EXPECT_EQ(name(sendBack), row.sendBack);
        EXPECT_EQ(help(sendBack), row.sendBackHelp);
        EXPECT_FALSE(sendBack->state().disabled);
        EXPECT_TRUE(sendBack->state().focusable);
        // sendBackRect() is in the units of the full-size card, so it is scaled by 0.5 before it
        // is mapped to the screen.
        EXPECT_EQ(sendBack->rect(),
                  onScreen(card, QTransform::fromScale(0.5, 0.5).mapRect(card.sendBackRect())));
        const QPoint tab = sendBack->rect().center();
        EXPECT_EQ(host->childAt(tab.x(), tab.y()), sendBack);
        EXPECT_TRUE(actions(sendBack).contains(QAccessibleActionInterface::pressAction()));

        doAction(sendBack, QAccessibleActionInterface::pressAction());
        EXPECT_EQ(h.model->machine().phase(), SessionPhase::leaving);
        EXPECT_EQ(name(host->child(1)), row.leavingTitle);
        // The element fetched before the press is still valid and now answers with the new name
        // and state.
        EXPECT_EQ(name(sendBack), row.onABreak);
        EXPECT_TRUE(sendBack->state().disabled);
        // The press action disappears with the enabled state, so a reader does not offer something
        // that would do nothing.
        EXPECT_FALSE(actions(sendBack).contains(QAccessibleActionInterface::pressAction()));
        EXPECT_EQ(card.frame().texts.badge, QStringLiteral("…"));
        EXPECT_EQ(name(badge), QString::fromUtf8(row.badgeFormat).arg(h.model->countdown()))
            << "the badge still speaks the countdown";
    }

    // In a complete break the tab is disabled and its action does nothing.
    Harness complete;
    startBreak(complete, true);
    OverlayView card(complete.model.get(), false);
    QAccessibleInterface* sendBack = accessible(&card)->child(4);
    EXPECT_TRUE(sendBack->state().disabled);
    // An English text, as the language scopes of the loop have ended and restored the language
    // from before.
    EXPECT_EQ(help(sendBack), "The cat leaves by itself when the full break ends");
    doAction(sendBack, QAccessibleActionInterface::pressAction());
    // The tab was pressed by name in spite of being disabled; a complete break has to go on
    // resting.
    EXPECT_EQ(complete.model->machine().phase(), SessionPhase::resting);
}

// Steps of one second and then sixty show both digits and minutes moving: 04:57, 04:56, 03:56,
// read from one held element.
TEST(CompactCardAccessibility, TheBadgeFollowsTheTimeAndTheAnimalWigglesWhenPressed) {
    Harness h;
    startBreak(h);
    OverlayView card(h.model.get(), false);
    QAccessibleInterface* badge = accessible(&card)->child(3);
    EXPECT_EQ(name(badge), "04:57 left in break");
    h.clock->advance(1);
    h.model->tick();
    EXPECT_EQ(name(badge), "04:56 left in break");
    h.clock->advance(60);
    h.model->tick();
    EXPECT_EQ(name(badge), "03:56 left in break");

    doAction(accessible(&card)->child(0), QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(h.model->wiggleStarted());
}

// Paints the card offscreen and keeps the region of each paint.
class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QWidget& widget)
        : widget(widget) {
        // The filter sees an event before the widget does. Declared after its widget, the recorder
        // is destroyed first, and Qt then drops the filter.
        widget.installEventFilter(this);
    }
    // Lets the pending paints happen; answers what they covered.
    QRegion flush() {
        // Starts from an empty region, so paints recorded since the last call, such as those from
        // rendering to an image, do not count.
        painted = QRegion();
        // Handling one round of events can post further ones, so a single pass might miss a paint.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return painted;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Adds the regions up, because one change may reach the widget as several paints.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning true would swallow the paint event and the widget would not draw.
        return false;
    }

private:
    QWidget& widget;
    QRegion painted;
};

// Sends a move with no button held straight to the widget. The handler has run when this returns,
// so the hover state can be read at once, but the repaint is still pending until events are
// processed.
void moveMouse(QWidget& widget, QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Takes the tab through hover, rest, focus and disabling. After a change of look, the recorded
// paint must lie within the tab's area and the rendered picture must differ from, or equal, the
// one kept from rest.
TEST(CompactCardAccessibility, TheTabShowsHoverAndFocusRepaintingOnlyItself) {
    Harness h;
    startBreak(h);
    OverlayView card(h.model.get(), false);
    card.show();
    PaintRecorder paints(card);
    // Gets the first full paint out of the way, which would otherwise be counted as the hover's
    // repaint.
    paints.flush();
    // The tab with a margin for what its looks draw outside it: 8 on three sides and 14 below.
    const QRect tabArea = card.sendBackRect().toAlignedRect().adjusted(-8, -8, 8, 14);

    moveMouse(card, card.sendBackRect().center());
    EXPECT_TRUE(card.sendBackLook().hovered);
    QRegion painted = paints.flush();
    EXPECT_FALSE(painted.isEmpty());
    // The bounding rectangle covers the whole recorded region, so one stray repaint elsewhere on
    // the card breaks this.
    EXPECT_TRUE(tabArea.contains(painted.boundingRect())) << "only the tab is repainted";
    const QImage hovered = OverlayTest::render(card, card.size());

    moveMouse(card, QPointF(320, 200)); // on the animal
    EXPECT_FALSE(card.sendBackLook().hovered);
    // Proves a repaint as well: the bounding rectangle of an empty region is null, and
    // QRect::contains() answers false for that.
    EXPECT_TRUE(tabArea.contains(paints.flush().boundingRect()));
    // The reference picture for the checks below, taken with neither hover nor focus.
    const QImage rest = OverlayTest::render(card, card.size());
    EXPECT_NE(hovered, rest);

    moveMouse(card, card.sendBackRect().center());
    // A pointer that leaves the widget sends it no further move, so the hover has to be cleared by
    // the Leave event.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    EXPECT_FALSE(card.sendBackLook().hovered) << "the pointer left the card";

    // A screen reader moves its focus to the tab: the ring shows, the keyboard focus stays
    // where it was.
    QAccessibleInterface* host = accessible(&card);
    QAccessibleInterface* sendBack = host->child(4);
    // Discards the paints of the hover that has just ended, so the next flush holds the focus
    // ring's repaint alone.
    paints.flush();
    doAction(sendBack, QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(card.sendBackLook().focused);
    EXPECT_TRUE(sendBack->state().focused);
    // The host must name the tab as its focused child, although the card itself has no keyboard
    // focus and neither has any other widget.
    EXPECT_EQ(host->focusChild(), sendBack);
    EXPECT_FALSE(card.hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    painted = paints.flush();
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_TRUE(tabArea.contains(painted.boundingRect()));
    const QImage focused = OverlayTest::render(card, card.size());
    EXPECT_NE(focused, rest);
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::resting) << "focus is no press";

    // The focus moves on to the animal, which shows no ring, and the tab looks as at rest.
    doAction(host->child(0), QAccessibleActionInterface::setFocusAction());
    // One element holds this focus at a time: giving it to the animal takes it from the tab.
    EXPECT_FALSE(card.sendBackLook().focused);
    EXPECT_TRUE(host->child(0)->state().focused);
    // Equality over the whole card shows that no trace of the ring or the hover is left.
    EXPECT_EQ(OverlayTest::render(card, card.size()), rest);

    // Back on the tab, then sent back: a disabled tab neither holds the focus nor hovers.
    doAction(sendBack, QAccessibleActionInterface::setFocusAction());
    // Gives the tab focus and hover together, so that the press has both to clear.
    moveMouse(card, card.sendBackRect().center());
    doAction(sendBack, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(h.model->machine().phase(), SessionPhase::leaving);
    EXPECT_FALSE(sendBack->state().focused);
    // A default Look is neither hovered nor focused, even though the pointer has not moved off the
    // tab.
    EXPECT_EQ(card.sendBackLook(), OverlaySendBackTab::Look{});
    // Asking again must be refused too, or a reader could put the focus back on a disabled tab.
    doAction(sendBack, QAccessibleActionInterface::setFocusAction());
    EXPECT_FALSE(sendBack->state().focused);
}

// The looks for people to see, in a long language and a Chinese one.
TEST(CompactCardAccessibility, RendersTheTabsHoverAndFocusLooks) {
    // The pictures are for the eye; the one thing asserted in the loop is that the tab is focused
    // when its second picture is taken.
    for (const AppLanguage language :
         {AppLanguage::english, AppLanguage::german, AppLanguage::simplifiedChinese}) {
        const LanguageScope scope(language);
        Harness h;
        startBreak(h);
        OverlayView card(h.model.get(), false, h.model->now());
        // The card is not shown here; the event is sent to it directly, so the hover look works
        // without a window on screen.
        moveMouse(card, card.sendBackRect().center());
        OverlayTest::saveOnDesktop(OverlayTest::render(card, QSize(640, 420)),
                                   QStringLiteral("compact-%1-hover").arg(toRaw(language)));
        // Moves to a corner away from the tab, so the second picture shows the focus ring without
        // the hover.
        moveMouse(card, QPointF(2, 2));
        doAction(accessible(&card)->child(4), QAccessibleActionInterface::setFocusAction());
        OverlayTest::saveOnDesktop(OverlayTest::render(card, QSize(640, 420)),
                                   QStringLiteral("compact-%1-focus").arg(toRaw(language)));
        EXPECT_TRUE(card.sendBackLook().focused);
    }
}

} // namespace
