/*
 * Turns a ring of eight ticks: a timer that runs between the show and hide events moves the step
 * on and asks for a repaint, and painting derives each tick's shade from that step.
 */
#include "windows/kit/PaperSpinner.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ticks = 8;

} // namespace

PaperSpinner::PaperSpinner(QColor color, QWidget* parent)
    : QWidget(parent)
    , color(color) {
    setFixedSize(sizeHint());
    turn.setInterval(100);
    connect(&turn, &QTimer::timeout, this, [this] {
        step = (step + 1) % ticks;
        update();
    });
}

void PaperSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    turn.start();
}

void PaperSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    turn.stop();
}

void PaperSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double outer = std::min(width(), height()) / 2.0 - 1;
    const double inner = outer * 0.45;
    for (int i = 0; i < ticks; ++i) {
        // The tick at the current step is the darkest; the others fade behind it.
        const int age = (step - i + ticks) % ticks;
        QColor shade = color;
        // Age 0 gives full opacity and age 7 gives 1 - 0.8 = 0.2, so the oldest tick stays faintly
        // visible.
        shade.setAlphaF(static_cast<float>(1.0 - 0.8 * age / (ticks - 1)));
        painter.setPen(QPen(shade, 1.8, Qt::SolidLine, Qt::RoundCap));
        const double angle = 2 * M_PI * i / ticks;
        // Widget y grows downwards, so the negated cosine puts tick 0 at the top and the rest
        // follow clockwise.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}
