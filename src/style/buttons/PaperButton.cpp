/*
 * Holds the input, focus and state handling that hand-drawn buttons build on. Qt's events and a
 * host's overrides set a few flags, and the look is worked out from them at each paint, so a
 * changed flag needs an update(). The symbol helpers give the room to reserve and draw what fills
 * it.
 */
#include "style/buttons/PaperButton.h"

#include "style/palette/DozelPalette.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

PaperButton::PaperButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    // Qt repaints on enter and leave with this set, which the hover look needs because it is read
    // at paint time.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

// The order matters: disabled hides a hover set by the host, and a press wins over the hover that
// usually comes with it.
PaperButtonState PaperButton::paperState() const {
    if (!isEnabled())
        return PaperButtonState::disabled;
    if (isDown())
        return PaperButtonState::pressed;
    if (underMouse() || hostedHover_)
        return PaperButtonState::hover;
    return PaperButtonState::rest;
}

bool PaperButton::showsFocusRing() const {
    return hostedFocusRing_ || (hasFocus() && keyboardFocus_);
}

void PaperButton::setHostedLook(bool hovered, bool focusRing) {
    if (hostedHover_ == hovered && hostedFocusRing_ == focusRing)
        return;
    hostedHover_ = hovered;
    hostedFocusRing_ = focusRing;
    update();
}

bool PaperButton::event(QEvent* event) {
    // Someone using the keyboard wants to see where the focus is, also on a button that got
    // it by a click. Tab is taken before keyPressEvent, so look here.
    if (event->type() == QEvent::KeyPress && hasFocus() && !keyboardFocus_) {
        keyboardFocus_ = true;
        update();
    }
    return QAbstractButton::event(event);
}

void PaperButton::keyPressEvent(QKeyEvent* event) {
    // Space is a click already (QAbstractButton); Enter and Return are one here too, as on a
    // push button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PaperButton::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // A click, or the window becoming active again, leaves the ring off until a key is pressed.
    keyboardFocus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                     reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
}

void PaperButton::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

void PaperButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void PaperButton::setLeadingSymbol(std::optional<DozelSymbol> symbol, std::optional<QColor> color) {
    if (symbol == symbol_ && color == symbolColor_)
        return;
    symbol_ = symbol;
    symbolColor_ = color;
    // A new symbol may leave size and text as they were, so a cached layout has to be dropped
    // explicitly before the repaint.
    labelChanged();
    updateGeometry();
    update();
}

double PaperButton::symbolRoom(SymbolSize size) const {
    return symbol_ ? size.side + size.gap : 0;
}

void PaperButton::paintLeadingSymbol(QPainter& painter, const QRectF& square,
                                     const QColor& labelColor) const {
    if (!symbol_)
        return;
    QColor color = symbolColor_.value_or(labelColor);
    // Only the symbol's own colour is faded here, an opaque one to 0.45; labelColor is used as the
    // caller gives it.
    if (symbolColor_ && !isEnabled())
        color.setAlphaF(color.alphaF() * 0.45f);
    paintSymbol(painter, *symbol_, square, color);
}

QPainterPath PaperButton::focusRingPath(const QPainterPath& shape) {
    QPainterPathStroker around;
    // A stroke 6 wide reaches 3 to each side, and uniting it with the shape removes the inner
    // edge, so the ring runs 3 outside.
    around.setWidth(6);
    around.setJoinStyle(Qt::RoundJoin);
    return around.createStroke(shape).united(shape).simplified();
}

void PaperButton::paintFocusRing(QPainter& painter, const QPainterPath& ring) {
    paintFocusRing(painter, ring, DozelPalette::withOpacity(DozelPalette::ink, 0.75));
}

void PaperButton::paintFocusRing(QPainter& painter, const QPainterPath& ring, const QColor& color) {
    QPen pen(color, 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
    // Dashes count in pen widths: 3 and 2 at 1.5 wide are 4.5 drawn and 3 blank.
    pen.setDashPattern({3, 2});
    painter.strokePath(ring, pen);
}
