/*
 * Draws widgets offscreen into transparent images, writes such images to PNG files over a solid
 * backdrop, and sends made-up mouse clicks to a view. A render keeps its alpha so that tests can
 * read it; only the copy made for saving is flattened.
 */
#include "OverlayTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>

namespace OverlayTest {

QImage render(QWidget& widget, QSize size) {
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out DrawWindowBackground: with it, the palette's background could
    // fill pixels the widget leaves clear.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage cutoutShape(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 90, 60));
    painter.drawEllipse(QRectF(width * 0.1, height * 0.1, width * 0.5, height * 0.8));
    painter.setBrush(QColor(200, 160, 90));
    // At 240 x 160 the disc spans x 24 to 144 and the bar x 132 to 228, so they overlap and form
    // one piece.
    painter.drawRect(QRectF(width * 0.55, height * 0.4, width * 0.4, height * 0.3));
    painter.end();
    return image;
}

QString renderFolder() {
    const QString folder = QStringLiteral(DOZEL_BINARY_DIR "/overlay-renders");
    QDir().mkpath(folder);
    return folder;
}

void saveOnDesktop(const QImage& image, const QString& name) {
    QImage desktop(image.size(), QImage::Format_RGB32);
    desktop.fill(QColor(92, 118, 140));
    QPainter painter(&desktop);
    painter.drawImage(0, 0, image);
    painter.end();
    desktop.save(renderFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void click(QWidget& view, QPointF at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt's buttons state excludes the button just let go, hence NoButton on the release.
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
}

} // namespace OverlayTest
