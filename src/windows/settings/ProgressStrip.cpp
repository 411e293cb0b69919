/*
 * Paints a bar whose filled part follows a fraction, and keeps that fraction up to date even while
 * hidden, so setShown(true) paints the latest value without another setProgress().
 */
#include "windows/settings/ProgressStrip.h"

#include "style/palette/DozelPalette.h"

#include <QPainter>

#include <cmath>

ProgressStrip::ProgressStrip(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(barHeight);
    setAccessibleName(QString());
}

// Counts in quarter pixels: at a width of 200, 0.5 gives 400 and 0.501 gives 401.
int ProgressStrip::filledPixels(double value) const {
    return static_cast<int>(std::lround(width() * 4 * value));
}

void ProgressStrip::setProgress(double progress) {
    // The model keeps it within 0 to 1 and always a number; anything else draws as nothing.
    const double value = std::isfinite(progress) ? progress : 0;
    if (value == fraction)
        return;
    const bool visible = filledPixels(value) != filledPixels(fraction);
    fraction = value;
    if (visible && shown)
        update();
}

void ProgressStrip::setShown(bool newShown) {
    if (newShown == shown)
        return;
    shown = newShown;
    update();
}

void ProgressStrip::paintEvent(QPaintEvent*) {
    if (!shown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre, so the bar turns about its middle rather than its top left
    // corner.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(-0.15);
    painter.translate(-width() / 2.0, -height() / 2.0);
    painter.fillRect(QRectF(0, 0, width(), height()), DozelPalette::pale);
    painter.fillRect(QRectF(0, 0, width() * fraction, height()), DozelPalette::mango);
}
