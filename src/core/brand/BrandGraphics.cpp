/*
 * Paints the mark, the tile and the whole icon with a caller's painter, and creates and encodes
 * the bitmaps they can be drawn into. The icon is layered: the tile goes down first, then the mark
 * in a tier and size chosen from the canas width. All mark drawing runs through one function,
 * which leaves the fitting to BrandMark. The two primitive drawing functions save and restore the
 * painter, so the others need no state handling of their own.
 */
#include "core/brand/BrandGraphics.h"

#include "core/brand/BrandTile.h"
#include "core/brand/DozelRGB.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPen>

#include <algorithm>

namespace {

// 100/1024 of the canvas stays free on each side of the tile.
constexpr double tileInset = (1 - BrandTile::artRatio) / 2;

} // namespace

void BrandGraphics::mark(QPainter& painter, BrandMark::Tier tier, const QRectF& target,
                         const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Combining with the existing transform, rather than replacing it, keeps any scaling or offset
    // the caller has set on the painter.
    painter.setTransform(BrandMark::fitTransform(tier, target), true);
    // The width is in mark units, so it scales with the mark.
    QPen pen(color, BrandMark::strokeWidth(tier), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(BrandMark::path());
    painter.restore();
}

void BrandGraphics::tile(QPainter& painter, QSizeF size) {
    const double W = size.width();
    const double H = size.height();
    // On a 1024 wide canvas the inset is 100 on each side, which leaves a tile 824 wide.
    const QRectF area(W * tileInset, H * tileInset, W - 2 * W * tileInset, H - 2 * H * tileInset);
    const QPainterPath outline = BrandTile::path(area, 5, 240);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Lighter at the top. The tile's soft shadow is cast inside its own outline, where the
    // gradient covers it completely, so it is not drawn.
    QLinearGradient gradient(W * 0.5, area.top(), W * 0.5, area.bottom());
    gradient.setColorAt(0, DozelRGB::color(DozelRGB::tileTop));
    gradient.setColorAt(1, DozelRGB::color(DozelRGB::tileBottom));
    painter.fillPath(outline, gradient);

    // The edge is 0.16 percent of the width but at least 1 unit: 1.64 at 1024, while at 256 the
    // computed 0.41 is raised to 1.
    QPen edge(DozelRGB::color(DozelRGB::ink, 0.08), std::max(W * 0.0016, 1.0), Qt::SolidLine,
              Qt::FlatCap, Qt::MiterJoin);
    painter.strokePath(outline, edge);
    painter.restore();
}

void BrandGraphics::appIcon(QPainter& painter, QSizeF size) {
    tile(painter, size);
    const double W = size.width();
    const double H = size.height();
    const bool small = W <= 32;
    const BrandMark::Tier tier = small ? BrandMark::Tier::mark : BrandMark::Tier::icon;
    const QRectF ink = BrandMark::inkBounds(tier);
    const double width = W * (small ? 0.6 : 0.48);
    // The target takes the proportions of the ink, so the fit leaves no slack in either direction.
    // The mark tier's padding still shrinks it: at 32 pixels the target is 19.2 wide and the ink
    // 17.66.
    const double height = width * ink.height() / ink.width();
    // Its vertical centre a little above the middle.
    const QRectF target((W - width) / 2, H * 0.46 - height / 2, width, height);
    mark(painter, tier, target, DozelRGB::color(DozelRGB::ink));
}

void BrandGraphics::statusBarGlyph(QPainter& painter, double box) {
    mark(painter, BrandMark::Tier::glyph, QRectF(0, 0, box, box), DozelRGB::color(DozelRGB::ink));
}

std::optional<QImage> BrandGraphics::bitmap(int pixels) {
    if (pixels <= 0)
        return std::nullopt;
    QImage image(pixels, pixels, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    return image;
}

std::expected<QByteArray, BrandAssetError> BrandGraphics::png(const QImage& image) {
    if (image.isNull())
        return std::unexpected(BrandAssetError::encodingFailed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::unexpected(BrandAssetError::encodingFailed);
    return bytes;
}
