#include "style/buttons/PaperChipButton.h"
#include "style/buttons/PaperTabButton.h"
#include "style/buttons/QuietPaperButton.h"
#include "style/buttons/TextFit.h"
#include "style/palette/DozelPalette.h"
#include "style/type/DozelType.h"

#include <QAccessible>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using State = PaperButtonState;

QColor ink(double opacity) {
    return DozelPalette::withOpacity(DozelPalette::ink, opacity);
}

// The button's own drawing on a transparent image (no window background).
QImage grab(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(PaperTabButton, StateTable) {
    struct Row {
        PaperTone tone;
        State state;
        QColor fill;
        QColor edge;
        QColor shadow;
        double radius;
        QPointF shadowOffset;
        double offset;
        double tilt;
        QColor text;
    };
    const Row rows[] = {
        {PaperTone::sun,
         State::rest,
         DozelPalette::sun,
         ink(0.1),
         ink(0.22),
         7,
         {0, 4},
         0,
         -0.7,
         DozelPalette::ink},
        {PaperTone::sun,
         State::pressed,
         DozelPalette::sun,
         ink(0.1),
         ink(0.07),
         2,
         {0, 1},
         1,
         0,
         DozelPalette::ink},
        {PaperTone::sun,
         State::disabled,
         DozelPalette::pale,
         ink(0.05),
         ink(0.07),
         7,
         {0, 4},
         0,
         -0.7,
         ink(0.7)},
        {PaperTone::cream,
         State::rest,
         DozelPalette::cream,
         ink(0.1),
         ink(0.22),
         7,
         {0, 4},
         0,
         -0.5,
         DozelPalette::ink},
        {PaperTone::pale,
         State::rest,
         DozelPalette::pale,
         ink(0.1),
         ink(0.22),
         7,
         {0, 4},
         0,
         0.45,
         DozelPalette::ink},
    };
    for (const Row& row : rows) {
        const auto look = PaperTabButton::appearance(row.tone, row.state);
        EXPECT_EQ(look.fill, row.fill);
        EXPECT_EQ(look.edge, row.edge);
        EXPECT_EQ(look.shadow.color, row.shadow);
        EXPECT_EQ(look.shadow.radius, row.radius);
        EXPECT_EQ(look.shadow.offset, row.shadowOffset);
        EXPECT_EQ(look.offset, row.offset);
        EXPECT_DOUBLE_EQ(look.tilt, row.tilt);
        EXPECT_EQ(look.text, row.text);
        // A disabled tab pales as a whole, so it is told from a cream one at a glance.
        EXPECT_EQ(look.opacity,
                  row.state == State::disabled ? PaperTabButton::disabledOpacity : 1.0);
    }
    // Hover keeps the resting paper, tilt and shadow.
    const auto hover = PaperTabButton::appearance(PaperTone::cream, State::hover);
    EXPECT_EQ(hover.fill, DozelPalette::cream);
    EXPECT_DOUBLE_EQ(hover.tilt, -0.5);
}

TEST(PaperTabButton, DrawsEachStateDifferently) {
    PaperTabButton tab(QStringLiteral("Start"), PaperTone::sun);
    tab.resize(tab.sizeHint());
    EXPECT_GE(tab.ribbonRect().height(), 40);
    const QImage rest = grab(tab);
    EXPECT_EQ(grab(tab), rest); // the same pixels every time
    tab.setDown(true);
    const QImage pressed = grab(tab);
    tab.setDown(false);
    tab.setEnabled(false);
    const QImage disabled = grab(tab);
    EXPECT_NE(pressed, rest);
    EXPECT_NE(disabled, rest);
    EXPECT_NE(pressed, disabled);
    // The disabled tab is pale paper, itself paled.
    const QPoint middle = tab.ribbonRect().center().toPoint() + QPoint(0, 10);
    const QColor off = QColor::fromRgba(disabled.pixel(middle));
    // (The faint shadow below shows through a little.)
    EXPECT_NEAR(off.red(), DozelPalette::pale.red(), 8);
    EXPECT_NEAR(off.green(), DozelPalette::pale.green(), 8);
    EXPECT_NEAR(off.blue(), DozelPalette::pale.blue(), 8);
    EXPECT_NEAR(off.alphaF(), PaperTabButton::disabledOpacity, 0.03);
    EXPECT_EQ(QColor(rest.pixel(middle)), DozelPalette::sun);
}

TEST(PaperTabButton, NotchesMissAndKeysClick) {
    PaperTabButton tab(QStringLiteral("Dismiss"), PaperTone::cream);
    tab.resize(200, tab.sizeHint().height());
    tab.show();
    const QRectF ribbon = tab.ribbonRect();
    QSignalSpy clicks(&tab, &QAbstractButton::clicked);
    // Deep in the left notch (its point lies `notch` in from the end at mid-height).
    QTest::mouseClick(&tab, Qt::LeftButton, {},
                      QPoint(int(ribbon.left()) + 3, int(ribbon.center().y())));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&tab, Qt::LeftButton, {}, ribbon.center().toPoint());
    EXPECT_EQ(clicks.count(), 1);

    EXPECT_EQ(tab.focusPolicy(), Qt::StrongFocus);
    tab.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&tab, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(&tab, Qt::Key_Return);
    EXPECT_TRUE(clicks.wait(5000) || clicks.count() == 3);
    EXPECT_EQ(clicks.count(), 3);

    tab.setEnabled(false);
    QTest::mouseClick(&tab, Qt::LeftButton, {}, ribbon.center().toPoint());
    EXPECT_EQ(clicks.count(), 3);
}

TEST(PaperTabButton, LongLabelsShrinkThenElide) {
    const QFont font = DozelType::font(13, FontWeight::bold, false, DozelFace::mono);
    const QString label = QStringLiteral("A RATHER LONG LABEL FOR A TAB");
    const double natural = QFontMetricsF(font).horizontalAdvance(label);
    // Fits: untouched.
    EXPECT_EQ(fitText(label, font, natural + 1, 0.6).scale, 1);
    // Shrinks to fit when the scale it needs is allowed.
    const FittedText shrunk = fitText(label, font, natural * 0.7, 0.6);
    EXPECT_EQ(shrunk.text, label);
    EXPECT_NEAR(shrunk.scale, 0.7, 1e-9);
    EXPECT_LE(shrunk.width, natural * 0.7 + 1);
    // Below the minimum scale it stops shrinking and elides.
    const FittedText expanding = fitText(label, font, natural * 0.4, 0.6);
    EXPECT_DOUBLE_EQ(expanding.scale, 0.6);
    EXPECT_TRUE(expanding.text.endsWith(QChar(0x2026)));
    EXPECT_LE(expanding.width, natural * 0.4);
    EXPECT_DOUBLE_EQ(fitText(label, font, natural * 0.4, 0.8).scale, 0.8);

    PaperTabButton wide(label, PaperTone::pale, true);
    wide.resize(160, wide.sizeHint().height());
    EXPECT_DOUBLE_EQ(wide.fittedLabel().scale, 0.6);
    PaperTabButton narrow(label, PaperTone::pale, false);
    narrow.resize(160, narrow.sizeHint().height());
    EXPECT_DOUBLE_EQ(narrow.fittedLabel().scale, 0.8);
    EXPECT_EQ(wide.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

TEST(QuietPaperButton, StateTableAndDrawing) {
    const QColor color = DozelPalette::stamp;
    const auto rest = QuietPaperButton::appearance(color, State::rest);
    EXPECT_EQ(rest.text, color);
    EXPECT_EQ(rest.underline, DozelPalette::withOpacity(color, 0.45));
    EXPECT_EQ(rest.opacity, 1);
    const auto pressed = QuietPaperButton::appearance(color, State::pressed);
    EXPECT_EQ(pressed.underline, rest.underline);
    EXPECT_EQ(pressed.opacity, 0.7);
    const auto disabled = QuietPaperButton::appearance(color, State::disabled);
    EXPECT_EQ(disabled.text, DozelPalette::withOpacity(DozelPalette::pale, 0.8));
    EXPECT_EQ(disabled.underline.alpha(), 0);
    EXPECT_EQ(disabled.opacity, 1);

    QuietPaperButton link(QStringLiteral("Show notes"), color);
    link.resize(link.sizeHint());
    const QImage atRest = grab(link);
    link.setDown(true);
    const QImage down = grab(link);
    link.setDown(false);
    link.setEnabled(false);
    const QImage off = grab(link);
    EXPECT_NE(down, atRest);
    EXPECT_NE(off, atRest);
    // The underline row is drawn at rest and gone when disabled.
    const int row = link.height() - 2;
    EXPECT_GT(qAlpha(atRest.pixel(link.width() / 2, row)), 0);
    EXPECT_EQ(qAlpha(off.pixel(link.width() / 2, row)), 0);
}

TEST(PaperChipButton, StateTableAndDrawing) {
    const auto selected = PaperChipButton::appearance(true, State::rest);
    EXPECT_EQ(selected.fill, DozelPalette::sun);
    EXPECT_EQ(selected.border, ink(0.45));
    EXPECT_DOUBLE_EQ(selected.tilt, -0.6);
    const auto plain = PaperChipButton::appearance(false, State::rest);
    EXPECT_EQ(plain.fill, DozelPalette::pale);
    EXPECT_EQ(plain.border, ink(0.16));
    EXPECT_DOUBLE_EQ(plain.tilt, 0.35);
    EXPECT_EQ(PaperChipButton::appearance(false, State::pressed).opacity, 0.85);
    // Disabled: the choice still shows (fill, border, tilt), the whole chip pales.
    const auto off = PaperChipButton::appearance(true, State::disabled);
    EXPECT_EQ(off.fill, DozelPalette::sun);
    EXPECT_EQ(off.border, ink(0.45));
    EXPECT_DOUBLE_EQ(off.tilt, -0.6);
    EXPECT_EQ(off.text, ink(0.7));
    EXPECT_EQ(off.opacity, PaperChipButton::disabledOpacity);

    PaperChipButton chip(QStringLiteral("Breathe"), false);
    chip.resize(chip.sizeHint());
    const QImage unselected = grab(chip);
    chip.setSelected(true);
    const QImage chosen = grab(chip);
    chip.setDown(true);
    const QImage pressedChip = grab(chip);
    chip.setDown(false);
    chip.setEnabled(false);
    EXPECT_NE(chosen, unselected);
    EXPECT_NE(pressedChip, chosen);
    EXPECT_NE(grab(chip), chosen);
    EXPECT_EQ(QColor(chosen.pixel(chip.width() / 2, 6)), DozelPalette::sun);
}

// Every kind of paper button shows its ring on screen (within its own bounds, where it is not
// clipped away), and only when the focus came from the keyboard.
TEST(PaperButtons, FocusRingOnlyFromTheKeyboard) {
    using Make = std::function<PaperButton*(const QString&, QWidget*)>;
    const std::vector<std::pair<const char*, Make>> kinds{
        {"chip", [](const QString& text,
                    QWidget* parent) { return new PaperChipButton(text, false, parent); }},
        {"tab",
         [](const QString& text, QWidget* parent) {
             return new PaperTabButton(text, PaperTone::cream, false, parent);
         }},
        {"quiet link", [](const QString& text, QWidget* parent) {
             return new QuietPaperButton(text, DozelPalette::sun, parent);
         }}};
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        QWidget window;
        PaperButton* first = make(QStringLiteral("One"), &window);
        PaperButton* second = make(QStringLiteral("Two"), &window);
        second->move(0, 60);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->resize(first->sizeHint());
        second->resize(second->sizeHint());
        const QImage plain = grab(*second);
        second->setFocus(Qt::MouseFocusReason);
        EXPECT_FALSE(second->showsFocusRing());
        EXPECT_EQ(grab(*second), plain);
        // Tab from the first button brings the focus and the ring.
        first->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(first, Qt::Key_Tab);
        ASSERT_TRUE(second->hasFocus());
        EXPECT_TRUE(second->showsFocusRing());
        EXPECT_NE(grab(*second), plain) << "the ring is not drawn where it can be seen";
    }
}

namespace {

// A button's drawing at twice the pixels on white, with the label's text and symbol set as
// asked; the button keeps one size throughout so the pictures line up.
QImage grabAtTwice(PaperButton& button, const QString& text, std::optional<DozelSymbol> symbol,
                   std::optional<QColor> symbolColor = std::nullopt) {
    button.setText(text);
    button.setLeadingSymbol(symbol, symbolColor);
    QImage image(button.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Of the pixels where `drawn` differs from `ground`, in columns [from, to), the one that differs
// most: where the ink lies thickest.
QColor thickestInk(const QImage& drawn, const QImage& ground, int from, int to) {
    int best = 0;
    QColor found;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = from; x < to; ++x) {
            const QColor a = drawn.pixelColor(x, y);
            const QColor b = ground.pixelColor(x, y);
            const int difference = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                   std::abs(a.blue() - b.blue()) + std::abs(a.alpha() - b.alpha());
            if (difference > best) {
                best = difference;
                found = a;
            }
        }
    }
    return found;
}

// The first run of columns that hold ink, left to right: [begin, end).
std::pair<int, int> firstInkColumns(const QImage& drawn, const QImage& ground) {
    int begin = -1;
    for (int x = 0; x < drawn.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < drawn.height() && !inked; ++y)
            inked = drawn.pixel(x, y) != ground.pixel(x, y);
        if (inked && begin < 0)
            begin = x;
        if (!inked && begin >= 0)
            return {begin, x};
    }
    return {begin, drawn.width()};
}

void expectSameInk(const QColor& symbol, const QColor& label) {
    EXPECT_NEAR(symbol.red(), label.red(), 12);
    EXPECT_NEAR(symbol.green(), label.green(), 12);
    EXPECT_NEAR(symbol.blue(), label.blue(), 12);
    EXPECT_NEAR(symbol.alpha(), label.alpha(), 12);
}

} // namespace

// A symbol before the label makes the button wider by its room, leaves the accessible name to
// the text, and is drawn in the label's own ink in every state of every style.
TEST(PaperButtons, ALeadingSymbolTakesTheLabelsInkInEveryState) {
    const QString text = QStringLiteral("HH");
    std::vector<std::unique_ptr<PaperButton>> buttons;
    buttons.push_back(std::make_unique<PaperTabButton>(text, PaperTone::sun));
    buttons.push_back(std::make_unique<PaperChipButton>(text, false));
    buttons.push_back(std::make_unique<QuietPaperButton>(text, DozelPalette::stamp));
    for (const auto& button : buttons) {
        SCOPED_TRACE(button->metaObject()->className());
        const int plainWidth = button->sizeHint().width();
        button->setLeadingSymbol(DozelSymbol::crop);
        EXPECT_GT(button->sizeHint().width(), plainWidth + 15);
        button->resize(button->sizeHint());
        EXPECT_TRUE(button->showsWholeLabel());
        const QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button.get());
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->text(QAccessible::Name), text);

        for (const char* state : {"rest", "pressed", "disabled"}) {
            SCOPED_TRACE(state);
            button->setEnabled(std::string_view(state) != "disabled");
            button->setDown(std::string_view(state) == "pressed");
            const QImage ground = grabAtTwice(*button, QString(), std::nullopt);
            const QImage both = grabAtTwice(*button, text, DozelSymbol::crop);
            const auto [begin, end] = firstInkColumns(both, ground);
            ASSERT_GE(begin, 0);
            // The symbol is the first run of inked columns; the text follows after its gap.
            EXPECT_GT(end - begin, 15);
            expectSameInk(thickestInk(both, ground, begin, end),
                          thickestInk(both, ground, end, both.width()));
        }
        button->setDown(false);
        button->setEnabled(true);
    }

    // A symbol in a colour of its own keeps it, and fades with the button.
    PaperTabButton call(text, PaperTone::cream);
    call.resize(call.sizeHint());
    const QImage ground = grabAtTwice(call, QString(), std::nullopt);
    const QImage drawn = grabAtTwice(call, QString(), DozelSymbol::pawprint, DozelPalette::stamp);
    expectSameInk(thickestInk(drawn, ground, 0, drawn.width()), DozelPalette::stamp);
    call.setEnabled(false);
    const QImage faded = grabAtTwice(call, QString(), DozelSymbol::pawprint, DozelPalette::stamp);
    // At 0.45 of its strength on the disabled tab's pale paper, the whole tab paled on the
    // white ground.
    const auto mix = [](int symbol, int paper) {
        const double onPaper = 0.45 * symbol + 0.55 * paper;
        const double paled = PaperTabButton::disabledOpacity;
        return int(std::lround(paled * onPaper + (1 - paled) * 255));
    };
    const QColor stamp = DozelPalette::stamp;
    const QColor pale = DozelPalette::pale;
    expectSameInk(thickestInk(faded, grabAtTwice(call, QString(), std::nullopt), 0, faded.width()),
                  QColor(mix(stamp.red(), pale.red()), mix(stamp.green(), pale.green()),
                         mix(stamp.blue(), pale.blue())));
}

// A symbol's room shrinks with the label: a tab just wide enough for its shrunk label still
// shows the whole text beside the symbol.
TEST(PaperTabButton, ASymbolShrinksWithItsLabel) {
    PaperTabButton tab(QStringLiteral("Animationspaket importieren …"), PaperTone::cream);
    tab.setLeadingSymbol(DozelSymbol::filmStack);
    tab.resize(tab.minimumSizeHint().width(), tab.sizeHint().height());
    EXPECT_LT(tab.fittedLabel().scale, 1);
    EXPECT_TRUE(tab.showsWholeLabel()) << tab.fittedLabel().text.toStdString();
    tab.resize(tab.minimumSizeHint().width() - 20, tab.sizeHint().height());
    EXPECT_FALSE(tab.showsWholeLabel());
}
