/*
 * Draws a path's silhouette into an alpha image, blurs it, tints it and paints it under the
 * caller's transform. The paint method picks a pixel scale from the painter, calls render when the
 * path or that scale has changed, and otherwise reuses the tinted image. Opacity and offset are
 * applied only while drawing, so changing the opacity costs no new blur. Because the const paint
 * method writes the cache, one object must not be painted from two threads at once.
 */
#include "style/paper/ShadowPainter.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One pass of a box blur of `radius` pixels along the rows (or the columns) of an 8-bit alpha
// plane; each line is read from a copy, so every output sees only the pass's input.
void boxBlur(std::vector<std::uint8_t>& plane, int width, int height, int radius, bool rows) {
    if (radius <= 0)
        return;
    const std::size_t length = std::size_t(rows ? width : height);
    const std::size_t lines = std::size_t(rows ? height : width);
    const std::size_t step = rows ? 1 : std::size_t(width);
    const std::size_t lineStep = rows ? std::size_t(width) : 1;
    const int window = 2 * radius + 1;
    std::vector<int> line(length);
    // Pixels beyond either end count as transparent, so the blur fades out at the borders.
    const auto at = [&](long i) { return i >= 0 && i < long(length) ? line[std::size_t(i)] : 0; };
    for (std::size_t l = 0; l < lines; ++l) {
        std::uint8_t* start = plane.data() + l * lineStep;
        for (std::size_t i = 0; i < length; ++i)
            line[i] = start[i * step];
        // A running sum over i − radius to i + radius: each step adds the pixel entering the
        // window and drops the one leaving it, so the cost per pixel does not grow with the
        // radius.
        int sum = 0;
        for (long i = -radius; i <= radius; ++i)
            sum += at(i);
        for (std::size_t i = 0; i < length; ++i) {
            // Adding half the window rounds to nearest; a window full of 255 still gives 255, so
            // the byte cannot overflow.
            start[i * step] = std::uint8_t((sum + window / 2) / window);
            sum += at(long(i) + radius + 1) - at(long(i) - radius);
        }
    }
}

// Device pixels per point of the painter's current coordinates.
double resolution(const QPainter& painter) {
    const QTransform& world = painter.deviceTransform();
    // The square root of the area factor: a plain scale of 2 has determinant 4 and gives 2, a
    // rotation gives 1, and the absolute value admits mirrored painters.
    const double scale = std::sqrt(std::abs(world.determinant()));
    return std::clamp(std::isfinite(scale) && scale > 0 ? scale : 1.0, 0.25, 4.0);
}

} // namespace

QImage ShadowPainter::render(const QPainterPath& path, double radius, double scale,
                             QPointF* origin) {
    const double sigma = std::max(radius, 0.0) / 2 * scale;
    // Three box passes of width w give a Gaussian of variance 3 (w² − 1) / 12 = σ².
    const int box = sigma > 0 ? int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)) : 0;
    // Each pass spreads ink by `box` pixels, so three need 3 × box; the other 2 take up rounding
    // and the antialiased edge. Radius 8 at scale 2 gives σ = 8, box = 8 and a margin of 26.
    const int margin = 3 * box + 2;
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty() || !std::isfinite(bounds.width()) || !std::isfinite(bounds.height()))
        return {};
    const int width = int(std::ceil(bounds.width() * scale)) + 2 * margin;
    const int height = int(std::ceil(bounds.height() * scale)) + 2 * margin;
    if (width <= 0 || height <= 0 || double(width) * height > 64.0 * 1024 * 1024)
        return {};
    QImage silhouette(width, height, QImage::Format_Alpha8);
    silhouette.fill(0);
    // Rounded down to whole pixels, while the path keeps its fraction inside the image: a left
    // edge at 10.3 with scale 2 and margin 26 gives −6, and the edge lands at pixel 26.6.
    const QPointF topLeft(std::floor(bounds.left() * scale) - margin,
                          std::floor(bounds.top() * scale) - margin);
    {
        QPainter painter(&silhouette);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-topLeft);
        painter.scale(scale, scale);
        painter.fillPath(path, Qt::black);
    }
    std::vector<std::uint8_t> plane(std::size_t(width) * std::size_t(height));
    // Copied row by row because QImage pads its scan lines to four bytes, whereas boxBlur expects
    // rows exactly `width` apart.
    for (int y = 0; y < height; ++y)
        std::copy_n(silhouette.constScanLine(y), width, plane.data() + std::size_t(y) * width);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(plane, width, height, box, true);
        boxBlur(plane, width, height, box, false);
    }
    for (int y = 0; y < height; ++y)
        std::copy_n(plane.data() + std::size_t(y) * width, width, silhouette.scanLine(y));
    if (origin != nullptr)
        *origin = topLeft / scale;
    return silhouette;
}

void ShadowPainter::paint(QPainter& painter, const QPainterPath& path, double opacity) const {
    const double scale = resolution(painter);
    if (cachedImage_.isNull() || cachedScale_ != scale || cachedPath_ != path) {
        const QImage alpha = render(path, spec_.radius, scale, &cachedOrigin_);
        cachedPath_ = path;
        cachedScale_ = scale;
        // Tinted once: the alpha plane becomes the shadow colour with that coverage.
        cachedImage_ = QImage(alpha.size(), QImage::Format_ARGB32_Premultiplied);
        cachedImage_.fill(Qt::transparent);
        if (!alpha.isNull()) {
            QPainter tint(&cachedImage_);
            tint.drawImage(0, 0, alpha);
            // SourceIn keeps the coverage already drawn and replaces only the colour. The fill is
            // opaque because the shadow's own alpha enters later, through the painter's opacity.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(cachedImage_.rect(),
                          QColor(spec_.color.red(), spec_.color.green(), spec_.color.blue()));
        }
        // Set after tinting: a painter opened on an image with a ratio works in points, and the
        // alpha plane would no longer match it pixel for pixel.
        cachedImage_.setDevicePixelRatio(scale);
    }
    if (cachedImage_.isNull() || cachedImage_.width() == 0)
        return;
    painter.save();
    // The factors multiply: a shadow colour of alpha 0.1 under paper of opacity 0.3 is drawn at
    // 0.03, times whatever opacity the painter already had.
    painter.setOpacity(painter.opacity() * spec_.color.alphaF() * std::clamp(opacity, 0.0, 1.0));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(cachedOrigin_ + spec_.offset, cachedImage_);
    painter.restore();
}
