/*
 * Draws a paper tab into the card with one hidden button as the stamp. Measuring and painting each
 * put their own label on that button first, so neither relies on the other having run. A ribbon
 * rectangle leaves out the button's shadow margins: ribbonSize() takes them off the size hint and
 * paintedArea() adds them back.
 */
#include "overlay/OverlaySendBackTab.h"

#include "style/buttons/PaperTabButton.h"
#include "style/paper/PaperShapes.h"

#include <QMarginsF>

OverlaySendBackTab::OverlaySendBackTab(QWidget* card)
    : tab_(new PaperTabButton(QString(), PaperTone::cream, false, card)) {
    tab_->hide();
    tab_->setFocusPolicy(Qt::NoFocus);
}

QSizeF OverlaySendBackTab::ribbonSize(const QString& label) const {
    tab_->setText(label);
    const QMarginsF margins(PaperTabButton::shadowMargins());
    return QSizeF(tab_->sizeHint()).shrunkBy(margins);
}

void OverlaySendBackTab::paint(QPainter& painter, const QRectF& ribbon, const QString& label,
                               bool enabled, Look look) const {
    tab_->setText(label);
    tab_->setEnabled(enabled);
    // Masked by enabled, so a disabled tab gets no press, hover or focus look whatever the card
    // passes.
    tab_->setDown(enabled && look.pressed);
    tab_->setHostedLook(enabled && look.hovered, enabled && look.focused);
    const QRectF widget = paintedArea(ribbon);
    tab_->resize(widget.size().toSize());
    painter.save();
    painter.translate(widget.topLeft());
    tab_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
}

QRectF OverlaySendBackTab::paintedArea(const QRectF& ribbon) {
    // The stamp is rendered clipped to its widget, the ribbon with these margins.
    return ribbon.marginsAdded(QMarginsF(PaperTabButton::shadowMargins()));
}

bool OverlaySendBackTab::contains(const QRectF& ribbon, QPointF point) {
    return RibbonShape{PaperTabButton::notch}.path(ribbon).contains(point);
}
