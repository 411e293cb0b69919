/*
 * Draws a widget without showing it, samples the picture for visible pixels and writes a PNG only
 * if it finds some. The old file goes first, so a false result leaves no earlier picture at the
 * path to be mistaken for a new one.
 */
#include "tools/common/BlankAwareCapture.h"

#include "assets/io/ImageCodec.h"
#include "tools/common/ToolFiles.h"

#include <QLayout>
#include <QPainter>
#include <QWidget>

namespace BlankAwareCapture {

QImage render(QWidget& widget) {
    // The widget may not have been shown yet, so the styling and layout that showing would bring
    // are forced here.
    widget.ensurePolished();
    if (QLayout* layout = widget.layout())
        layout->activate();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

bool showsSomething(const QImage& image) {
    // 0.1 of full alpha, as a byte: a pixel more transparent than that counts as nothing.
    constexpr int threshold = 25;
    // Reads one pixel in 64. An alpha of 25 still counts as nothing, 26 as something.
    for (int x = 0; x < image.width(); x += 8)
        for (int y = 0; y < image.height(); y += 8)
            if (qAlpha(image.pixel(x, y)) > threshold)
                return true;
    return false;
}

std::expected<bool, DozelError> capture(QWidget& widget, const QString& path) {
    if (auto removed = ToolFiles::removeIfPresent(path); !removed)
        return std::unexpected(removed.error());
    const QImage image = render(widget);
    if (image.isNull() || !showsSomething(image))
        return false;
    const auto png = ImageCodec::encodePng(image);
    if (!png)
        return false;
    if (auto written = ToolFiles::write(path, *png); !written)
        return std::unexpected(written.error());
    return true;
}

} // namespace BlankAwareCapture
