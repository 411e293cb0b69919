/*
 * Turns rectangles and sizes into outlines: a torn sheet, a notched ribbon and a wobbly line. The
 * sheet and the line take their segment count from their size and seed a new jitter on each call
 * instead of continuing an earlier sequence. Non-finite input yields an empty path.
 */
#include "style/paper/PaperShapes.h"

#include "style/paper/SeededJitter.h"

#include <algorithm>
#include <cmath>

namespace {

int boundedSegments(double length, double per, int least) {
    if (!std::isfinite(length) || length <= 0)
        return least;
    // Clamped while still a double, so a huge length cannot overflow the int. A 100 by 54 sheet
    // gives 154 / 22 = 7, raised to 10.
    const double n = std::trunc(length / per);
    return int(std::clamp(n, double(least), double(TornPaperShape::maxSegments)));
}

bool finite(const QRectF& rect) {
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

} // namespace

int TornPaperShape::segments(const QRectF& rect) {
    return boundedSegments(rect.width() + rect.height(), 22, 10);
}

std::vector<QPointF> TornPaperShape::points(const QRectF& rect) const {
    std::vector<QPointF> outline;
    if (!finite(rect))
        return outline;
    const int n = segments(rect);
    const double w = rect.width();
    const double h = rect.height();
    SeededJitter jitter(seed);
    // Each call takes the next jitter value, so reordering the four loops would change the outline
    // a seed gives.
    const auto offset = [&] { return jitter.next() * roughness; };
    // The top edge adds n + 1 points and the other three n each: 41 for n = 10.
    outline.reserve(std::size_t(4 * n + 1));
    for (int i = 0; i <= n; ++i)
        outline.emplace_back(rect.left() + double(i) / n * w, rect.top() + offset());
    for (int j = 1; j <= n; ++j)
        outline.emplace_back(rect.right() + offset(), rect.top() + double(j) / n * h);
    for (int k = 0; k < n; ++k)
        outline.emplace_back(rect.right() - double(k) / n * w, rect.bottom() + offset());
    // Stops one step short of the top; closeSubpath() in path() draws the last stretch.
    for (int l = 0; l < n; ++l)
        outline.emplace_back(rect.left() + offset(), rect.bottom() - double(l) / n * h);
    return outline;
}

QPainterPath TornPaperShape::path(const QRectF& rect) const {
    const std::vector<QPointF> through = points(rect);
    QPainterPath outline;
    // Keeps the paper solid where jitter makes the outline cross itself.
    outline.setFillRule(Qt::WindingFill);
    if (through.empty())
        return outline;
    outline.reserve(int(through.size()) + 1);
    outline.moveTo(through.front());
    for (std::size_t i = 1; i < through.size(); ++i)
        outline.lineTo(through[i]);
    outline.closeSubpath();
    return outline;
}

QPainterPath RibbonShape::path(const QRectF& rect) const {
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    if (!finite(rect))
        return outline;
    const double midY = rect.center().y();
    outline.moveTo(rect.left(), rect.top());
    outline.lineTo(rect.right(), rect.top());
    outline.lineTo(rect.right() - notch, midY);
    outline.lineTo(rect.right(), rect.bottom());
    outline.lineTo(rect.left(), rect.bottom());
    outline.lineTo(rect.left() + notch, midY);
    outline.closeSubpath();
    return outline;
}

int GreaseRulePath::segments(double width) {
    return boundedSegments(width, 16, 6);
}

QPainterPath GreaseRulePath::path(QSizeF size, std::uint64_t seed) {
    QPainterPath line;
    const double w = size.width();
    const double h = size.height();
    if (!std::isfinite(w) || !std::isfinite(h))
        return line;
    const int n = segments(w);
    SeededJitter jitter(seed);
    line.reserve(n + 1);
    line.moveTo(0, h * (0.5 + 0.2 * jitter.next()));
    // Later points stray further than the start: at height 4, a jitter of 0.5 gives 2.68 here and
    // 2.4 there.
    for (int i = 1; i <= n; ++i)
        line.lineTo(w * i / n, h * (0.5 + 0.34 * jitter.next()));
    return line;
}
