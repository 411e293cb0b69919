/*
 * Builds a card widget whose own paint event fills the control strip, while a child widget draws
 * the animal from the model.
 */
#include "overlay/desktop/CompactCardStandIn.h"

#include "core/overlay/OverlayLayout.h"
#include "overlay/AnimalArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {

class CompactCard final : public QWidget {
public:
    explicit CompactCard(DozelModel& model) {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(OverlayLayout::size.toSize());
        // Owned by the card as its Qt child; the model is passed by address and must outlive it.
        auto* animal = new AnimalArtwork(&model, AnimalArtworkFields{.animated = true}, this);
        animal->setGeometry(OverlayLayout::artworkFrame.toRect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath strip;
        // Layout coordinates serve directly as widget pixels, so resizing the card would not scale
        // the strip.
        strip.addRoundedRect(OverlayLayout::controlsFrame, OverlayLayout::controlsCornerRadius,
                             OverlayLayout::controlsCornerRadius);
        painter.fillPath(strip, QColor(0xE8, 0xE3, 0xD2));
    }
};

} // namespace

QWidget* makeCompactCardStandIn(DozelModel& model) {
    // Has no parent yet: the caller owns it until a parent takes it, as in
    // AnimalPanel::setContent.
    return new CompactCard(model);
}
