#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <algorithm>

// The 600 by 330 point space (origin top-left, y down) in which every animal is drawn and hit
// tested, and its placement in a view at the aspect ratio 20:11.
namespace ArtSpace {

inline constexpr double width = 600;
inline constexpr double height = 330;
inline constexpr QRectF bounds{0, 0, width, height};

// The largest 20:11 rectangle inside `frame`, centred in it.
inline QRectF fitted(const QRectF& frame) {
    if (frame.width() <= 0 || frame.height() <= 0)
        return {frame.center(), QSizeF(0, 0)};
    const double scale = std::min(frame.width() / width, frame.height() / height);
    const QSizeF size(width * scale, height * scale);
    return {frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2,
            size.width(), size.height()};
}

// Art-space points into `target`, the two axes scaled on their own (a target of another
// proportion stretches the art space rather than cropping it).
inline QTransform into(const QRectF& target) {
    return QTransform(target.width() / width, 0, 0, target.height() / height, target.x(),
                      target.y());
}

} // namespace ArtSpace
