/*
 * Shrinks or wraps a text to suit the label's box, falling back to an ellipsis. layout decides
 * between one line and a wrapped block; painting, showsWholeText and shownFont each ask it afresh,
 * so what they report matches what is drawn and a resize leaves no stale result. Changes to the
 * text or font also announce a new size hint.
 */
#include "windows/kit/FittedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

FittedLabel::FittedLabel(double minimumScale, QWidget* parent)
    : QWidget(parent)
    , minimumScale(minimumScale) {
    // The width hint is ignored, so a long text cannot widen the layout; the text adapts to the
    // width given.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAttribute(Qt::WA_NoSystemBackground);
}

void FittedLabel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void FittedLabel::setColor(std::optional<QColor> newColor) {
    if (newColor == color)
        return;
    color = newColor;
    update();
}

QFont FittedLabel::fittedFont(const QFont& font, const QString& text, double width,
                              double minimumScale) {
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    // An empty text has no advance; returning here also keeps the division below from zero.
    if (advance <= width || !(advance > 0))
        return font;
    // Font sizes are not continuous: step down until the text fits or the scale is reached.
    const double start = std::max(minimumScale, width / advance);
    // With a minimum of 0.7, a 100-wide text in a width of 80 starts at 0.8 and goes down by 0.02.
    // The last step not below the minimum is returned even if the text is still too wide, so
    // callers must measure again.
    for (double scale = start; scale >= minimumScale - 1e-9; scale -= 0.02) {
        const QFont smaller = scaledFont(font, scale);
        if (QFontMetricsF(smaller).horizontalAdvance(text) <= width || scale - 0.02 < minimumScale)
            return smaller;
    }
    return font;
}

QFont FittedLabel::scaledFont(const QFont& font, double scale) {
    QFont scaled = font;
    scaled.setPointSizeF(font.pointSizeF() * scale);
    // Percentage spacing follows the font size by itself; an absolute one has to be scaled.
    if (font.letterSpacingType() == QFont::AbsoluteSpacing)
        scaled.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * scale);
    return scaled;
}

void FittedLabel::setWrapsWhenTight(bool wraps) {
    wrapsWhenTight = wraps;
    update();
}

QSize FittedLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))),
                 static_cast<int>(std::ceil(metrics.height())));
}

QSize FittedLabel::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void FittedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

FittedLabel::Layout FittedLabel::layout() const {
    const QFont fitted = fittedFont(font(), text_, width(), minimumScale);
    const bool fits = QFontMetricsF(fitted).horizontalAdvance(text_) <= width();
    if (wrapsWhenTight) {
        // Wrapped at a larger size wins over one shrunken line: a label that may wrap keeps the
        // size of its neighbours that need neither, instead of turning small beside them.
        const double fittedScale = fits ? fitted.pointSizeF() / font().pointSizeF() : 0;
        // When one line fits at 0.8, wrapping tries 1.0, 0.98 and so on, but only above 0.8; a
        // line that fits at full size skips the loop. A line that does not fit counts as 0, so
        // wrapping is tried down to the minimum.
        for (double scale = 1.0; scale > fittedScale + 1e-9 && scale >= minimumScale - 1e-9;
             scale -= 0.02) {
            const QFont wrapped = scaledFont(font(), scale);
            const QRectF needed = QFontMetricsF(wrapped).boundingRect(
                QRectF(0, 0, width(), 1e6), Qt::TextWordWrap | Qt::AlignLeft, text_);
            // Width is checked too, since word wrap does not break a single word that is too long.
            if (needed.height() <= height() && needed.width() <= width())
                return {wrapped, true, true};
        }
    }
    return {fitted, false, fits};
}

bool FittedLabel::showsWholeText() const {
    return layout().whole;
}

QFont FittedLabel::shownFont() const {
    return layout().font;
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Layout laidOut = layout();
    const QFont& fitted = laidOut.font;
    painter.setFont(fitted);
    QColor shown = color.value_or(palette().color(QPalette::WindowText));
    if (!isEnabled())
        shown.setAlphaF(shown.alphaF() * 0.5f);
    painter.setPen(shown);
    if (laidOut.wrapped) {
        painter.drawText(rect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text_);
        return;
    }
    const QFontMetricsF metrics(fitted);
    const QString line = metrics.horizontalAdvance(text_) <= width()
                             ? text_
                             : metrics.elidedText(text_, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, line);
}
