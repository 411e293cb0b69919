#include "style/brand/BrandTemplateImage.h"

#include "core/brand/BrandGraphics.h"
#include "core/brand/BrandMark.h"
#include "style/brand/DrawnIconEngine.h"

#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// The rim reaches one and a half pixels (at 22) past the black stroke on each side: enough to
// outline the mark on a dark panel without thinning it on a light one.
constexpr double rimPerBox = 1.5 / 22;
const QColor rimColor(250, 250, 246);

} // namespace

void BrandTemplateImage::drawGlyph(QPainter& painter, double box) {
    const QRectF square(0, 0, box, box);
    const BrandMark::Tier tier = BrandMark::Tier::glyph;
    const QTransform fit = BrandMark::fitTransform(tier, square);
    const double markUnitsPerPixel = 1 / fit.m11();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(fit, true);
    const double rimWidth = BrandMark::strokeWidth(tier) + 2 * rimPerBox * box * markUnitsPerPixel;
    painter.setPen(QPen(rimColor, rimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    static const QPainterPath mark = BrandMark::path();
    painter.drawPath(mark);
    painter.restore();
    BrandGraphics::mark(painter, tier, square, Qt::black);
}

QIcon BrandTemplateImage::statusBarGlyph(double box) {
    const int side = std::max(1, int(std::lround(box)));
    // Trays ask for 16 to 48 pixels; the list also serves those that pick the closest.
    return QIcon(new DrawnIconEngine(
        [](QPainter& painter, QSizeF size) { drawGlyph(painter, size.width()); }, side,
        {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48)}));
}
