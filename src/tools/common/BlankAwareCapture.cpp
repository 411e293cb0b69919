#include "tools/common/BlankAwareCapture.h"

#include "tools/common/ToolFiles.h"

#include <QFile>
#include <QImageWriter>
#include <QLayout>
#include <QPainter>
#include <QSaveFile>
#include <QWidget>

namespace BlankAwareCapture {

QImage render(QWidget& widget) {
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(ToolFiles::writeError(path, file.errorString()));
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return std::unexpected(ToolFiles::writeError(path, file.errorString()));
    return true;
}

} // namespace BlankAwareCapture
