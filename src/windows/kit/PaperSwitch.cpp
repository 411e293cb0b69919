/*
 * Draws a checkable button as a wrapped label and a track with a knob, leaving the checked state
 * and the clicks to QAbstractButton. Measuring and painting take the label's width from the same
 * rectangle, so the height reported for a width matches the wrapping that is drawn. The track
 * keeps its size at the right edge, centred on the widget's height.
 */
#include "windows/kit/PaperSwitch.h"

#include "style/palette/DozelPalette.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double trackWidth = 30;
constexpr double trackHeight = 17;
constexpr int gap = 10;

} // namespace

PaperSwitch::PaperSwitch(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRect PaperSwitch::labelRect(int width) const {
    // The large height only gives wrapped text room to grow. A width of 200 leaves the label 200 -
    // 30 - 10 = 160; below 40 it stays at 0 instead of going negative.
    return QRect(0, 0, std::max(0, width - static_cast<int>(trackWidth) - gap), 10000);
}

int PaperSwitch::heightForWidth(int width) const {
    const QRect bounds =
        fontMetrics().boundingRect(labelRect(width), Qt::TextWordWrap | Qt::AlignLeft, text());
    // A one-line or empty label still gets 17 + 2 = 19, a pixel above and below the track.
    return std::max(bounds.height(), static_cast<int>(trackHeight) + 2);
}

QSize PaperSwitch::sizeHint() const {
    const int width = fontMetrics().horizontalAdvance(text()) + gap + static_cast<int>(trackWidth);
    return QSize(width, heightForWidth(width));
}

QSize PaperSwitch::minimumSizeHint() const {
    return QSize(static_cast<int>(trackWidth) + gap + 40, static_cast<int>(trackHeight) + 2);
}

QRectF PaperSwitch::trackRect() const {
    return QRectF(width() - trackWidth, (height() - trackHeight) / 2, trackWidth, trackHeight);
}

bool PaperSwitch::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

void PaperSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double opacity = isEnabled() ? 1.0 : 0.45;

    painter.setPen(
        DozelPalette::withOpacity(palette().color(QPalette::WindowText).toRgb(), opacity));
    // Cut to the widget, or the text would be centred in the 10000 pixel height and land out of
    // sight.
    const QRect label = labelRect(width()).intersected(rect());
    painter.drawText(label, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());

    const QRectF track = trackRect();
    const double radius = track.height() / 2;
    const QColor fill =
        isChecked() ? DozelPalette::accent : DozelPalette::withOpacity(DozelPalette::ink, 0.2);
    painter.setPen(QPen(DozelPalette::withOpacity(DozelPalette::ink, 0.35 * opacity), 1));
    // The off fill is already translucent, so its alpha is multiplied by the dimming, not replaced
    // by it.
    painter.setBrush(DozelPalette::withOpacity(fill, fill.alphaF() * opacity));
    painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // The knob is 17 - 4 = 13 across with 2 pixels around it: it starts 2 from the track's left
    // when off and 30 - 2 - 13 = 15 when on.
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(DozelPalette::withOpacity(DozelPalette::ink, 0.3 * opacity), 0.8));
    painter.setBrush(DozelPalette::withOpacity(QColor(252, 250, 243), opacity));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
