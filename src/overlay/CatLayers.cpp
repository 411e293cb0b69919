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
    // Scale and the fraction of a pixel of the offset of the art space on the device: a
    // picture serves every whole-pixel shift, so the desktop panel's shape measure (which
    // renders each changed region at its own origin) and its paint share the pictures.
    std::array<double, 4> transform;
    double pixelRatio;

    bool operator==(const Key&) const = default;
};

struct Picture {
    Key key;
    QImage image;   // at the device's pixel ratio
    QPointF origin; // its top-left corner in device coordinates (whole pixels), for the whole
                    // part of the offset taken away
};

// The whole-pixel part of the art space's offset on the device.
QPointF wholeShift(const QTransform& toDevice) {
    return {std::floor(toDevice.dx()), std::floor(toDevice.dy())};
}

// A fraction of a pixel as a key: the same offset reached through another whole shift differs
// in the last bits only.
double fractionKey(double fraction) {
    return std::round(fraction * 4096) / 4096;
}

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

// Made with the art space at its fractional offset only.
Picture make(const Key& key, const QTransform& shiftedToDevice, double pixelRatio,
             const CatPose& pose) {
    const QTransform& toDevice = shiftedToDevice;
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
    for (auto found = pictures.begin(); found != pictures.end(); ++found) {
        if (found->key != key)
            continue;
        // The least recently used picture goes first.
        if (found + 1 != pictures.end()) {
            Picture picture = std::move(*found);
            pictures.erase(found);
            pictures.push_back(std::move(picture));
        }
        return pictures.back();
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

void draw(QPainter& painter, Layer layer, const CatPose& pose, const QRegion& parts) {
    const QTransform toDevice = painter.transform();
    const double pixelRatio = painter.device()->devicePixelRatioF();
    const QPointF shift = wholeShift(toDevice);
    const QTransform shifted = toDevice * QTransform::fromTranslate(-shift.x(), -shift.y());
    const Key key{
        layer,
        poseNumbers(layer, pose),
        {shifted.m11(), shifted.m22(), fractionKey(shifted.dx()), fractionKey(shifted.dy())},
        pixelRatio};
    const Picture& picture = find(key, shifted, pixelRatio, pictured(layer, pose));
    const QPointF origin = picture.origin + shift;

    const QRectF placed(origin, picture.image.deviceIndependentSize());
    // The resting body is scaled about its base line, as the pose scales its outlines.
    const bool scaled = layer == body && pose.breath != 0;
    const QRectF art = scaled ? toDevice.inverted().mapRect(placed) : QRectF();
    const QTransform scaling = scaled ? pose.bodyTransform() * toDevice : QTransform();
    const auto blit = [&] {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (scaled) {
            painter.setTransform(scaling);
            painter.drawImage(art, picture.image);
        } else {
            painter.resetTransform();
            painter.drawImage(origin, picture.image);
        }
    };
    if (parts.isEmpty()) {
        painter.save();
        blit();
        painter.restore();
        return;
    }
    // One pixel more for the smooth scaling's edge.
    const QRect reach =
        (scaled ? scaling.mapRect(art) : placed).toAlignedRect().adjusted(-1, -1, 1, 1);
    for (const QRect& part : parts) {
        if (!part.intersects(reach))
            continue;
        painter.save();
        painter.resetTransform();
        painter.setClipRect(part, Qt::IntersectClip);
        blit();
        painter.restore();
    }
}

} // namespace CatLayers
