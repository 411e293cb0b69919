#include "windows/kit/FocusRing.h"

#include "style/buttons/PaperButton.h"
#include "style/palette/DozelPalette.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr char frameProperty[] = "dozelFocusFrame";
constexpr int outset = 3;
constexpr double penWidth = 2;

} // namespace

FocusRing::FocusRing(QWidget* host)
    : QWidget(host)
    , host(host) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(host->rect());
    host->installEventFilter(this);
    // Focus changes anywhere in the window arrive here; everything else passes at the cost of a
    // type test.
    qApp->installEventFilter(this);
}

FocusRing::~FocusRing() {
    qApp->removeEventFilter(this);
}

void FocusRing::markAsFocusFrame(QWidget* frame) {
    frame->setProperty(frameProperty, true);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host) {
        if (event->type() == QEvent::Resize)
            setGeometry(host->rect());
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Resize)
            raise();
        return false;
    }
    const auto type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::Hide &&
        type != QEvent::KeyPress && type != QEvent::MouseButtonPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != host && !host->isAncestorOf(widget)))
        return false;

    // Whether the person is moving through the window with the keyboard: Tab turns the rings
    // on, a click turns them off. The focus reason alone cannot tell, since Qt also moves the
    // focus "by Tab" when the focused control is disabled.
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            keyboardNavigation = true;
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        keyboardNavigation = false;
        return false;
    }

    if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ShortcutFocusReason)
            keyboardNavigation = true;
        // Qt focuses a clicked control before the click itself arrives here.
        if (reason == Qt::MouseFocusReason)
            keyboardNavigation = false;
        // Coming back from a popup or another window keeps whatever showed before.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            ring(keyboardNavigation ? widget : nullptr);
    } else if (type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            ring(nullptr);
    } else if (target && (widget == target || widget->isAncestorOf(target))) {
        ring(nullptr);
    }
    return false;
}

void FocusRing::ring(QWidget* widget) {
    // The paper buttons draw a ring of their own, in their own shape.
    if (qobject_cast<PaperButton*>(widget))
        widget = nullptr;
    QWidget* frame = widget;
    for (QWidget* up = widget; up && up != host; up = up->parentWidget()) {
        if (up->property(frameProperty).toBool()) {
            frame = up;
            break;
        }
    }
    if (frame == target)
        return;
    target = frame;
    // Repaint only where the old ring was and where the new one goes.
    update(painted);
    painted = ringRect();
    update(painted);
}

QRect FocusRing::ringRect() const {
    if (!target || !target->isVisible())
        return {};
    const QRect inHost(target->mapTo(host, QPoint(0, 0)), target->size());
    return inHost.adjusted(-outset - 1, -outset - 1, outset + 1, outset + 1);
}

void FocusRing::paintEvent(QPaintEvent*) {
    const QRect rect = ringRect();
    if (rect.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DozelPalette::withOpacity(DozelPalette::accent, 0.9), penWidth));
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.drawRoundedRect(ring, 4, 4);
}
