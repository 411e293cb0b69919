#include "windows/kit/Popover.h"

#include "style/palette/DozelPalette.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The gap between the control's bottom edge and the sheet.
constexpr int gap = 6;
// The sheet's hairline edge.
constexpr int border = 1;

} // namespace

Popover::Popover(QWidget* anchor, QWidget* content)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint)
    , anchor(anchor)
    , content(content) {
    setAttribute(Qt::WA_NoMouseReplay);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(border, border, border, border);
    layout->addWidget(content);
}

void Popover::refit() {
    // Wrapped texts need their height for the content's width; a fixed width is the width.
    const int width = content->minimumWidth() == content->maximumWidth()
                          ? content->minimumWidth()
                          : content->sizeHint().width();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                    : content->sizeHint().height();
    setFixedSize(width + 2 * border, height + 2 * border);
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

void Popover::place() {
    if (!anchor)
        return;
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height() + gap));
    QPoint topLeft(below.x() - width() / 2, below.y());
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        topLeft.setX(
            std::clamp(topLeft.x(), room.left(), std::max(room.left(), room.right() - width())));
        // Above the control when there is no room below it.
        if (topLeft.y() + height() > room.bottom())
            topLeft.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - gap - height());
    }
    move(topLeft);
}

void Popover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DozelPalette::cream);
    painter.setPen(QPen(DozelPalette::withOpacity(DozelPalette::ink, 0.35), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void Popover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (onClosed)
        onClosed();
}
