#include "windows/kit/Popover.h"

#include "style/palette/DozelPalette.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The gap between the control's edge and the arrow's tip.
constexpr int gap = 2;
// The sheet's hairline edge.
constexpr int border = 1;
// How close to a corner of the sheet the arrow may come.
constexpr int corner = 6;

// The start of a span `length` long that is placed at `wanted` but kept inside [low, high], as
// far as the room allows (the low end wins when it does not).
int clampedStart(int wanted, int length, int low, int high) {
    return std::max(low, std::min(wanted, high - length));
}

} // namespace

Popover::Popover(QWidget* anchor, QWidget* content)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint)
    , anchor(anchor)
    , content(content) {
    setAttribute(Qt::WA_NoMouseReplay);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(border, border + arrowHeight, border, border);
    layout->addWidget(content);
}

void Popover::refit() {
    // Wrapped texts need their height for the content's width; a fixed width is the width.
    const int width = content->minimumWidth() == content->maximumWidth()
                          ? content->minimumWidth()
                          : content->sizeHint().width();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                    : content->sizeHint().height();
    setFixedSize(width + 2 * border, height + 2 * border + arrowHeight);
    if (isVisible())
        place();
}

void Popover::setOpen(bool open) {
    if (open == isVisible())
        return;
    if (!open) {
        hide();
        return;
    }
    refit();
    place();
    show();
}

Popover::Placement Popover::placement(QRect anchor, QSize size, QRect window, QRect screen) {
    Placement result;
    const int centre = anchor.center().x();
    // Inside the window when it is wide enough, else inside the screen; centred on the anchor
    // as far as that allows.
    const QRect room = size.width() <= window.width() ? window.intersected(screen) : screen;
    const QRect across = room.width() >= size.width() ? room : screen;
    const int left =
        clampedStart(centre - size.width() / 2, size.width(), across.left(), across.right() + 1);
    result.below = anchor.bottom() + gap + size.height() <= screen.bottom() + 1 ||
                   anchor.top() - gap - size.height() < screen.top();
    const int top = result.below ? anchor.bottom() + 1 + gap : anchor.top() - gap - size.height();
    result.frame = QRect(QPoint(left, top), size);
    // The arrow points at the anchor's middle, as far as the sheet's corners allow.
    const int tipX = std::clamp(centre, left + corner + arrowHalfWidth,
                                left + size.width() - 1 - corner - arrowHalfWidth);
    result.tip = QPoint(tipX, result.below ? top : top + size.height() - 1);
    return result;
}

void Popover::place() {
    if (!anchor)
        return;
    const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen* screen = anchor->screen();
    const QRect room = screen ? screen->availableGeometry() : anchorRect;
    const QWidget* window = anchor->window();
    const QRect windowRect = window ? window->frameGeometry() : room;
    placed = placement(anchorRect, size(), windowRect, room);
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        column->setContentsMargins(border, border + (placed.below ? arrowHeight : 0), border,
                                   border + (placed.below ? 0 : arrowHeight));
    }
    move(placed.frame.topLeft());
    // The window is the sheet and its arrow; beside the arrow the desktop shows, with or
    // without a compositor.
    setMask(QRegion(outline(0).toPolygon()));
    update();
}

QPolygonF Popover::outline(double inset) const {
    const QPointF tip = placed.tip - placed.frame.topLeft();
    const double left = inset;
    const double right = width() - inset;
    const double a = tip.x() - arrowHalfWidth + inset;
    const double b = tip.x() + 1 + arrowHalfWidth - inset;
    const double middle = tip.x() + 0.5;
    // The diagonals move in by a little more than the inset (they run at about 40 degrees).
    const double point = 1.5 * inset;
    if (placed.below) {
        const double edge = arrowHeight + inset;
        const double bottom = height() - inset;
        return QPolygonF({QPointF(left, edge), QPointF(a, edge), QPointF(middle, point),
                          QPointF(b, edge), QPointF(right, edge), QPointF(right, bottom),
                          QPointF(left, bottom)});
    }
    const double top = inset;
    const double edge = height() - arrowHeight - inset;
    const double tipY = height() - point;
    return QPolygonF({QPointF(left, top), QPointF(right, top), QPointF(right, edge),
                      QPointF(b, edge), QPointF(middle, tipY), QPointF(a, edge),
                      QPointF(left, edge)});
}

void Popover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DozelPalette::cream);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hairline half a pixel inside the window's edge, so the mask does not clip it.
    painter.setPen(QPen(DozelPalette::withOpacity(DozelPalette::ink, 0.35), 1));
    painter.drawPolygon(outline(0.5));
}

void Popover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (onClosed)
        onClosed();
}
