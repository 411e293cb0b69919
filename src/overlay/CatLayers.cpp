#include "overlay/CatLayers.h"

#include <QImage>
#include <QPaintDevice>
#include <QPicture>

#include <array>
#include <cmath>
#include <deque>

namespace CatLayers {

namespace {

// The pose numbers a layer's picture depends on; the body's picture is always the resting one.
std::array<double, 4> poseNumbers(Layer layer, const CatPose& pose) {
    switch (layer) {
    case base:
        return {pose.tailAngle, 0, 0, 0};
    case body:
        return {0, 0, 0, 0};
    case backPaw:
        return {pose.pawReach, 0, 0, 0};
    case head:
        return {pose.headTilt, pose.headLift, pose.eyeOpen, pose.pawReach};
    }
    return {};
}

struct Key {
    Layer layer;
    std::array<double, 4> pose;
    std::array<double, 4> transform; // scale and offset of the art space on the device
    double pixelRatio;

    bool operator==(const Key&) const = default;
};

struct Picture {
    Key key;
    QImage image;   // at the device's pixel ratio
    QPointF origin; // its top-left corner, in the painter's device coordinates (whole pixels)
};

// Two views of the cat at a time (the overlay and a window's preview) keep all their layers.
constexpr std::size_t keptPictures = 8;

std::deque<Picture>& kept() {
    static std::deque<Picture> pictures;
    return pictures;
}

CatPose pictured(Layer layer, const CatPose& pose) {
    if (layer != body)
        return pose;
    CatPose resting = pose;
    resting.breath = 0;
    return resting;
}

// Where a layer's paint lies in the art space: recorded once as a picture, whose bounds take the
// pens' widths into account.
QRectF artBounds(Layer layer, const CatPose& pose) {
    QPicture picture;
    QPainter recorder(&picture);
    recorder.setRenderHint(QPainter::Antialiasing);
    paint(recorder, layer, pose);
    recorder.end();
    return QRectF(picture.boundingRect()).adjusted(-2, -2, 2, 2);
}

Picture make(const Key& key, const QTransform& toDevice, double pixelRatio, const CatPose& pose) {
    const QRectF device = toDevice.mapRect(artBounds(key.layer, pose));
    const QPointF origin(std::floor(device.left()), std::floor(device.top()));
    const QSize size(static_cast<int>(std::ceil((device.right() - origin.x()) * pixelRatio)),
                     static_cast<int>(std::ceil((device.bottom() - origin.y()) * pixelRatio)));
    Picture made{key, QImage(size, QImage::Format_ARGB32_Premultiplied), origin};
    made.image.fill(Qt::transparent);
    QPainter painter(&made.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toDevice * QTransform::fromTranslate(-origin.x(), -origin.y()) *
                         QTransform::fromScale(pixelRatio, pixelRatio));
    paint(painter, key.layer, pose);
    painter.end();
    made.image.setDevicePixelRatio(pixelRatio);
    return made;
}

const Picture& find(const Key& key, const QTransform& toDevice, double pixelRatio,
                    const CatPose& pose) {
    std::deque<Picture>& pictures = kept();
    for (const Picture& picture : pictures) {
        if (picture.key == key)
            return picture;
    }
    if (pictures.size() >= keptPictures)
        pictures.pop_front();
    pictures.push_back(make(key, toDevice, pixelRatio, pose));
    return pictures.back();
}

} // namespace

bool suits(const QPainter& painter) {
    return painter.transform().type() <= QTransform::TxScale && painter.device() != nullptr &&
           (painter.device()->devType() == QInternal::Image ||
            painter.device()->devType() == QInternal::Pixmap ||
            painter.device()->devType() == QInternal::Widget);
}

void draw(QPainter& painter, Layer layer, const CatPose& pose) {
    const QTransform toDevice = painter.transform();
    const double pixelRatio = painter.device()->devicePixelRatioF();
    const Key key{layer,
                  poseNumbers(layer, pose),
                  {toDevice.m11(), toDevice.m22(), toDevice.dx(), toDevice.dy()},
                  pixelRatio};
    const Picture& picture = find(key, toDevice, pixelRatio, pictured(layer, pose));

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (layer == body && pose.breath != 0) {
        // The resting body scaled about its base line, as the pose scales its outlines.
        const QRectF art = toDevice.inverted().mapRect(
            QRectF(picture.origin, picture.image.deviceIndependentSize()));
        painter.setTransform(pose.bodyTransform() * toDevice);
        painter.drawImage(art, picture.image);
    } else {
        painter.resetTransform();
        painter.drawImage(picture.origin, picture.image);
    }
    painter.restore();
}

} // namespace CatLayers
