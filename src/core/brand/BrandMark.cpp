/*
 * Derives each form of the mark from one segment list and one table of tier values. Drawing code
 * gets a painter path, SVG export gets path data, and both walk the segments in the same order.
 * The stroke width sets the ink bounds, and these with the padding set the transform that places
 * the mark in a target, so a changed width also changes the scale.
 */
#include "core/brand/BrandMark.h"

#include "core/brand/BrandNumberText.h"

#include <algorithm>
#include <utility>

namespace BrandMark {

namespace {

struct TierValues {
    Tier tier;
    const char* raw;
    double strokeWidth;
    double padding;
};

constexpr std::array<TierValues, 3> tierTable{{
    {Tier::glyph, "glyph", 9, 0.04},
    {Tier::mark, "mark", 8.2, 0.04},
    {Tier::icon, "icon", 7.4, 0},
}};

// Each tier must have a row in the table, because the search result is dereferenced directly.
const TierValues& valuesOf(Tier tier) {
    return *std::ranges::find(tierTable, tier, &TierValues::tier);
}

} // namespace

QString toRaw(Tier tier) {
    return QString::fromLatin1(valuesOf(tier).raw);
}

std::optional<Tier> tierFromRaw(const QString& raw) {
    for (const auto& values : tierTable) {
        if (raw == QLatin1String(values.raw))
            return values.tier;
    }
    return std::nullopt;
}

double strokeWidth(Tier tier) {
    return valuesOf(tier).strokeWidth;
}

double padding(Tier tier) {
    return valuesOf(tier).padding;
}

QPainterPath path() {
    QPainterPath mark;
    for (const Segment& segment : segments) {
        if (const auto* move = std::get_if<Move>(&segment))
            mark.moveTo(move->to);
        else if (const auto* quad = std::get_if<Quad>(&segment))
            mark.quadTo(quad->control, quad->to);
    }
    return mark;
}

QRectF inkBounds(Tier tier) {
    // Half the stroke lies on each side of the centre line, and round caps and joins reach no
    // further.
    const double half = strokeWidth(tier) / 2;
    return centreLineBounds.adjusted(-half, -half, half, half);
}

QTransform fitTransform(Tier tier, const QRectF& target) {
    const QRectF ink = inkBounds(tier);
    const double p = padding(tier);
    const QRectF box = target.adjusted(p * target.width(), p * target.height(), -p * target.width(),
                                       -p * target.height());
    // The smaller ratio keeps both dimensions inside the box. The glyph ink, 73 by 50, in a 64
    // square has a box of 58.88: the scale is 0.807 from the width, and the spare height puts the
    // top at 11.84.
    const double s = std::min(box.width() / ink.width(), box.height() / ink.height());
    const double tx = box.x() + (box.width() - ink.width() * s) / 2;
    const double ty = box.y() + (box.height() - ink.height() * s) / 2;
    return QTransform(s, 0, 0, s, tx - s * ink.x(), ty - s * ink.y());
}

QString svgPathData() {
    QString data;
    for (const Segment& segment : segments) {
        if (const auto* move = std::get_if<Move>(&segment)) {
            data += QStringLiteral("M%1 %2").arg(BrandNumberText::svg(move->to.x()),
                                                 BrandNumberText::svg(move->to.y()));
        } else if (const auto* quad = std::get_if<Quad>(&segment)) {
            // SVG expects the control point before the end point, the reverse of the field order
            // in Quad.
            data +=
                QStringLiteral(" Q%1 %2 %3 %4")
                    .arg(BrandNumberText::svg(quad->control.x()),
                         BrandNumberText::svg(quad->control.y()),
                         BrandNumberText::svg(quad->to.x()), BrandNumberText::svg(quad->to.y()));
        }
    }
    return data;
}

} // namespace BrandMark
