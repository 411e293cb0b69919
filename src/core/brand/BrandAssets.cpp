/*
 * Renders the brand as square bitmaps and as SVG text, and lists the file names and pixel sizes of
 * the exports. Both bitmap functions take a transparent image from BrandGraphics, draw into it at
 * full size and pass on a missing image as an error. The SVG function draws nothing: it assembles
 * text from the same bounds, path data and stroke width that the bitmaps rest on, so both forms
 * share one geometry.
 */
#include "core/brand/BrandAssets.h"

#include "core/brand/BrandNumberText.h"
#include "core/brand/DozelRGB.h"

#include <QPainter>

#include <cmath>

const std::vector<BrandAssets::File>& BrandAssets::iconPixels() {
    static const std::vector<File> files{
        {QStringLiteral("icon_16x16.png"), 16},    {QStringLiteral("icon_16x16@2x.png"), 32},
        {QStringLiteral("icon_32x32.png"), 32},    {QStringLiteral("icon_32x32@2x.png"), 64},
        {QStringLiteral("icon_128x128.png"), 128}, {QStringLiteral("icon_128x128@2x.png"), 256},
        {QStringLiteral("icon_256x256.png"), 256}, {QStringLiteral("icon_256x256@2x.png"), 512},
        {QStringLiteral("icon_512x512.png"), 512}, {QStringLiteral("icon_512x512@2x.png"), 1024},
    };
    return files;
}

const std::vector<BrandAssets::File>& BrandAssets::exports() {
    static const std::vector<File> files{
        {QStringLiteral("dozel-mark.png"), 240},    {QStringLiteral("dozel-mark@2x.png"), 480},
        {QStringLiteral("dozel-glyph.png"), 64},    {QStringLiteral("dozel-glyph@2x.png"), 128},
        {QStringLiteral("dozel-appicon.png"), 256}, {QStringLiteral("dozel-appicon@2x.png"), 512},
    };
    return files;
}

std::expected<QImage, BrandAssetError> BrandAssets::iconsetImage(int pixels) {
    auto image = BrandGraphics::bitmap(pixels);
    if (!image)
        return std::unexpected(BrandAssetError::noContext);
    QPainter painter(&*image);
    BrandGraphics::appIcon(painter, QSizeF(pixels, pixels));
    // Painting ends before the image is copied out, so no active painter is still attached to it.
    painter.end();
    return *image;
}

std::expected<QImage, BrandAssetError> BrandAssets::markImage(int pixels, BrandMark::Tier tier) {
    auto image = BrandGraphics::bitmap(pixels);
    if (!image)
        return std::unexpected(BrandAssetError::noContext);
    QPainter painter(&*image);
    BrandGraphics::mark(painter, tier, QRectF(0, 0, pixels, pixels),
                        DozelRGB::color(DozelRGB::ink));
    painter.end();
    return *image;
}

QString BrandAssets::svg(BrandMark::Tier tier) {
    QRectF view = BrandMark::inkBounds(tier);
    // The wider view leaves 4 mark units free around the ink. For the mark tier the ink box 13.9,
    // 5.9, 72.2 by 49.2 becomes 9.9, 1.9, 80.2 by 57.2.
    if (tier != BrandMark::Tier::icon)
        view.adjust(-4, -4, 4, 4);
    auto number = BrandNumberText::rounded;
    const QString viewBox =
        QStringLiteral("%1 %2 %3 %4")
            .arg(number(view.x()), number(view.y()), number(view.width()), number(view.height()));
    // The view box keeps its decimals while width and height are cut to whole numbers, so 80.2 by
    // 57.2 is written as 80 by 57.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%1\" width=\"%2\" "
                          "height=\"%3\" role=\"img\" aria-label=\"Dozel\">\n"
                          "<path d=\"%4\" fill=\"none\" stroke=\"currentColor\" "
                          "stroke-width=\"%5\" stroke-linecap=\"round\" "
                          "stroke-linejoin=\"round\"/>\n"
                          "</svg>")
        .arg(viewBox, QString::number(static_cast<int>(std::trunc(view.width()))),
             QString::number(static_cast<int>(std::trunc(view.height()))), BrandMark::svgPathData(),
             number(BrandMark::strokeWidth(tier)));
}
