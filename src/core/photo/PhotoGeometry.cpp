#include "core/photo/PhotoGeometry.h"

#include "core/FiniteClamp.h"

#include <algorithm>
#include <cmath>

namespace {

double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

// A pixel index from a fraction of the frame, bounded while still a double.
int pixelIndex(double fraction, int count) {
    return static_cast<int>(std::min(std::trunc(fraction * count), static_cast<double>(count - 1)));
}

} // namespace

PhotoGeometry::PhotoGeometry(QSizeF imageSize, double scale, double time,
                             std::optional<Seconds> wiggleAge, bool reducedMotion,
                             PhotoEffect effect) {
    const double w = std::max(finiteOr(imageSize.width(), 1), 1.0);
    const double h = std::max(finiteOr(imageSize.height(), 1), 1.0);
    const double s = finiteClamp(scale, 0.65, 1.1, 1);
    const double t = finiteOr(time, 0);

    const double k = std::min(480 / w, 240 / h) * s;
    const double breath =
        effect == PhotoEffect::still || reducedMotion ? 1 : 1 + 0.008 * std::sin(1.8 * t);

    double wiggle = 0;
    if (wiggleAge && *wiggleAge >= 0 && *wiggleAge < 0.75 && !reducedMotion) {
        const double a = *wiggleAge;
        wiggle = std::sin(34 * a) * (1 - a / 0.75);
    }

    // Breathing stretches the height only, about the bottom edge.
    const double width = w * k;
    const double height = h * k * breath;

    double dx = 0;
    double dy = 0;
    if (effect == PhotoEffect::floating && !reducedMotion) {
        // Sway sideways keeping 6 points from the art space's sides, and rise keeping the top
        // at least 12 points below the art space's top.
        dx = std::sin(0.7 * t) * std::clamp((600 - width) / 2 - 6, 0.0, 48.0);
        dy = -(1 - std::cos(0.55 * t)) * std::clamp((285 - height) / 2 - 6, 0.0, 22.0);
    }

    frame = QRectF(300 - width / 2 + 4 * wiggle + dx, 285 - height - 3 * std::abs(wiggle) + dy,
                   width, height);
}

std::optional<QPoint> PhotoGeometry::pixel(QPointF at, int width, int height) const {
    if (width <= 0 || height <= 0 || !(frame.width() > 0) || !(frame.height() > 0))
        return std::nullopt;
    // Written so that an undefined coordinate fails every comparison and is never inside.
    const bool inside = at.x() >= frame.left() && at.x() < frame.right() && at.y() >= frame.top() &&
                        at.y() < frame.bottom();
    if (!inside)
        return std::nullopt;
    return QPoint(pixelIndex((at.x() - frame.left()) / frame.width(), width),
                  pixelIndex((at.y() - frame.top()) / frame.height(), height));
}
