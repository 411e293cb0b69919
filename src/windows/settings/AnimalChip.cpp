#include "windows/settings/AnimalChip.h"

#include "style/palette/DozelPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double radius = 3;
constexpr int inset = 3;

QPainterPath tileShape(const QRectF& box) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

} // namespace

AnimalChip::AnimalChip(AnimalSource source, QImage picture, QWidget* parent)
    : QAbstractButton(parent)
    , source_(std::move(source))
    , picture(std::move(picture)) {
    setFixedSize(chipSize);
    // Scaled once, to twice the picture frame for sharp high-density screens, so painting the
    // chip never scales a large photo.
    const QSize frame = (chipSize - QSize(2 * inset, 2 * inset)) * 2;
    if (this->picture.width() > frame.width() || this->picture.height() > frame.height())
        this->picture = this->picture.scaled(frame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setFocusPolicy(Qt::StrongFocus);
}

void AnimalChip::setSelected(bool newSelected) {
    if (newSelected == selected)
        return;
    selected = newSelected;
    update();
}

bool AnimalChip::hitButton(const QPoint& position) const {
    return tileShape(QRectF(rect())).contains(position);
}

void AnimalChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(selected ? -0.8 : 0.5);
    painter.translate(-centre);

    // The chip stays a whole pixel inside the widget so the tilt never cuts its corners.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? DozelPalette::sun : DozelPalette::pale);
    painter.drawPath(tileShape(box));

    if (!picture.isNull()) {
        const QRectF frame = box.adjusted(inset - 1, inset - 1, -(inset - 1), -(inset - 1));
        QSizeF fitted = QSizeF(picture.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center().x() - fitted.width() / 2,
                            frame.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height());
        // A disabled chip dims its picture; its fill and border stay, so the choice still shows.
        painter.setOpacity(isEnabled() ? (isDown() ? 0.75 : 1.0) : 0.55);
        painter.drawImage(target, picture);
        painter.setOpacity(1);
    }

    const double line = selected ? 1.5 : 1.0;
    painter.setPen(
        QPen(DozelPalette::withOpacity(DozelPalette::ink, selected ? 0.55 : 0.22), line));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tileShape(box.adjusted(line / 2, line / 2, -line / 2, -line / 2)));
}
